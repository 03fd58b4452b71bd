#include "audio_test_clips.h"

#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double kRate = kAudioSampleRate;

std::shared_ptr<const AudioClip> SineClip(double hz, double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
  return AudioClip::Make("sine", 1, std::move(samples));
}

// What is left of `out` once the best-fitting sine at `hz` is taken out (none when hz is 0), in dB
// under the level of a sine at 0.5.
double ResidualDb(const std::vector<float>& out, double hz) {
  std::vector<double> rest(out.begin(), out.end());
  if (hz > 0) {
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const double s = std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate);
      const double c = std::cos(2 * M_PI * hz * static_cast<double>(i) / kRate);
      ss += s * s, sc += s * c, cc += c * c, ys += rest[i] * s, yc += rest[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      rest[i] -= a * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate) +
                 b * std::cos(2 * M_PI * hz * static_cast<double>(i) / kRate);
    }
  }
  double power = 0;
  for (double r : rest) power += r * r;
  return 10 * std::log10(power / static_cast<double>(rest.size()) / 0.125);
}

TEST(SincResampler, NothingFoldsBackAtThePitchesTheGamePlays) {
  // A sine played at a pitch comes out at pitch times its frequency when that is in the band, and
  // not at all when it is past the output's Nyquist frequency: what remains is what folded back.
  // 0.8 is the freeze's music, 1.25 to 2 the bomb timer and the cannon, 3 the fire run's music.
  struct Case {
    float pitch;
    double hz;  // in the clip
  };
  const Case cases[] = {{0.8f, 15000}, {0.8f, 3000}, {1.25f, 12000}, {1.5f, 11000}, {2.0f, 16000},
                        {2.0f, 7000},  {3.0f, 5000}, {3.0f, 11000},  {3.0f, 7500}};
  for (const Case& c : cases) {
    const double out = c.pitch * c.hz;
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", " + std::to_string(c.hz) + " Hz -> " +
                 std::to_string(out) + " Hz");
    AudioMixer mixer(testing::RawMix());
    (void)mixer.Play(SineClip(c.hz, 1.5), "Music", {.pitch = c.pitch, .loop = true});
    testing::RenderLeft(mixer, 4800);  // past the rise from silence
    const std::vector<float> played = testing::RenderLeft(mixer, 24000);
    EXPECT_LT(ResidualDb(played, out < kRate / 2 ? out : 0.0), -60.0);
  }
}

TEST(SincResampler, TheBandPassesWhole) {
  for (const float pitch : {0.8f, 1.5f, 3.0f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    AudioMixer mixer(testing::RawMix());
    (void)mixer.Play(SineClip(4000 / pitch, 1.5), "Music", {.pitch = pitch, .loop = true});
    testing::RenderLeft(mixer, 4800);
    double power = 0;
    const std::vector<float> played = testing::RenderLeft(mixer, 24000);
    for (float s : played) power += double{s} * s;
    EXPECT_NEAR(10 * std::log10(power / static_cast<double>(played.size()) / 0.125), 0.0, 0.1);
  }
}

}  // namespace
}  // namespace engine
