#include "content/sounds/loudness.h"

#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace content {
namespace {

constexpr int kRate = engine::kAudioSampleRate;

// `seconds` of a sine at `dbfs` (its peak) on the channels marked, interleaved stereo.
std::vector<float> Sine(double hz, double dbfs, double seconds, bool left, bool right, double phase = 0.0) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  const double amplitude = std::pow(10.0, dbfs / 20.0);
  std::vector<float> out(2 * frames, 0.0f);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto s =
        static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate + phase));
    out[2 * i] = left ? s : 0.0f;
    out[2 * i + 1] = right ? s : 0.0f;
  }
  return out;
}

// Faded in and out over 10 ms, so the ends are no step (a step rings between the samples).
std::vector<float> Faded(std::vector<float> stereo) {
  const std::size_t frames = stereo.size() / 2, fade = kRate / 100;
  for (std::size_t i = 0; i < fade && i < frames; ++i) {
    const auto g = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / fade));
    for (std::size_t c = 0; c < 2; ++c) {
      stereo[2 * i + c] *= g;
      stereo[2 * (frames - 1 - i) + c] *= g;
    }
  }
  return stereo;
}

TEST(Loudness, ASineReadsTheStandardsReference) {
  // A sine on one channel reads 3.01 dB under its peak level (0 dBFS on one channel is -3.01 LUFS);
  // on both it reads its peak level, and a mono clip counts on both.
  struct Case {
    const char* what;
    bool left, right;
    double lufs;
  };
  for (const Case& c : {Case{"left only", true, false, -23.01}, Case{"right only", false, true, -23.01},
                        Case{"both", true, true, -20.0}}) {
    SCOPED_TRACE(c.what);
    const std::vector<float> stereo = Sine(997, -20.0, 5.0, c.left, c.right);
    EXPECT_NEAR(MomentaryLoudness(stereo, 2, false), c.lufs, 0.1);
    EXPECT_NEAR(IntegratedLoudness(stereo, 2), c.lufs, 0.1);
  }
  std::vector<float> mono;
  const std::vector<float> both = Sine(997, -20.0, 5.0, true, true);
  for (std::size_t i = 0; i < both.size(); i += 2) mono.push_back(both[i]);
  EXPECT_NEAR(MomentaryLoudness(mono, 1, true), -20.0, 0.1);
  EXPECT_NEAR(IntegratedLoudness(mono, 1), -20.0, 0.1);
  EXPECT_EQ(MomentaryLoudness(std::vector<float>(4800, 0.0f), 1, false), kSilenceLufs);
  EXPECT_EQ(IntegratedLoudness(std::vector<float>(4800, 0.0f), 1), kSilenceLufs);
}

TEST(Loudness, IntegratedGatesOutTheQuietParts) {
  // 10 s at -36, 20 s at -23, 10 s at -36 (1 kHz on both channels): the quiet parts fall under the
  // relative gate, so the programme reads -23; an ungated mean would read over 2 LU lower.
  std::vector<float> programme = Sine(1000, -36, 10, true, true);
  const std::vector<float> loud = Sine(1000, -23, 20, true, true), quiet = Sine(1000, -36, 10, true, true);
  programme.insert(programme.end(), loud.begin(), loud.end());
  programme.insert(programme.end(), quiet.begin(), quiet.end());
  EXPECT_NEAR(IntegratedLoudness(programme, 2), -23.0, 0.1);
  // Below the absolute gate is silence to the meter.
  EXPECT_EQ(IntegratedLoudness(Sine(1000, -75, 2, true, true), 2), kSilenceLufs);
}

TEST(Loudness, AShortSoundIsMeasuredInAFullWindow) {
  // 40 ms of a sine at -10 dBFS on both channels: alone it would read -10 LUFS, but heard in a
  // 400 ms window it carries a tenth of the energy: -20.
  const std::vector<float> burst = Sine(1000, -10, 0.04, true, true);
  EXPECT_NEAR(MomentaryLoudness(burst, 2, false), -20.0, 0.15);
  EXPECT_NEAR(IntegratedLoudness(burst, 2), -20.0, 0.15);
  // Looped, the same burst fills every window.
  EXPECT_NEAR(MomentaryLoudness(burst, 2, true), -10.0, 0.15);
}

TEST(Loudness, TruePeakFindsTheWaveBetweenTheSamples) {
  // A sine at a quarter of the rate with its phase at 45 degrees: every sample sits at 0.707 of the
  // crest, 3 dB under it; the wave between them reaches the crest.
  const std::vector<float> quarter = Faded(Sine(kRate / 4.0, 0.0, 0.1, true, true, M_PI / 4));
  EXPECT_NEAR(SamplePeakDb(quarter), -3.01, 0.01);
  EXPECT_NEAR(TruePeakDb(quarter, 2), 0.0, 0.1);
  // Where the samples do hit the crest, the true peak is the sample peak.
  const std::vector<float> low = Faded(Sine(1000, -6.0, 0.1, true, false));
  EXPECT_NEAR(TruePeakDb(low, 2), SamplePeakDb(low), 0.05);
  EXPECT_EQ(TruePeakDb(std::vector<float>(100, 0.0f), 1), kSilenceLufs);
}

}  // namespace
}  // namespace content
