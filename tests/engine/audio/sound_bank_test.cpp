/*
 * Measures every sound the bank lists and then tests the bank itself. Most tests walk
 * SoundBank::Sounds(), take each clip from the shared Bank() and pass its samples to a meter or to
 * a helper: Channel splits the interleaved samples, and Rms, LevelSwing and Spectrum work on one
 * channel. The last tests cover the silent clips, music made on a worker, repeatable building,
 * unknown names and the README's table. The worker test makes a bank of its own, because the
 * shared one may already hold the finished music.
 */
#include "content/sounds/sound_bank.h"

#include "content/sounds/loudness.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace content {
namespace {

// The bank is built once for the whole binary: the music takes a moment.
SoundBank& Bank() {
  static SoundBank bank;
  return bank;
}

// Steps through the interleaved samples by the channel count: channel 1 of a stereo clip is
// samples 1, 3, 5 and so on. The channel must be below Channels(), or the samples of another one
// come back.
std::vector<float> Channel(const engine::AudioClip& clip, int channel) {
  std::vector<float> out;
  const auto samples = clip.Samples();
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += clip.Channels()) {
    out.push_back(samples[i]);
  }
  return out;
}

// Nothing is checked here: from + count must stay within v, and count must not be zero.
double Rms(const std::vector<float>& v, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += double{v[i]} * v[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(SoundBank, EverySoundIsAudibleCleanAndBelowFullScale) {
  std::set<std::string_view> names;
  for (const SoundInfo& info : SoundBank::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    EXPECT_TRUE(names.insert(info.name).second) << "listed twice";
    EXPECT_TRUE(info.group == "Shots" || info.group == "Music");
    const auto clip = Bank().Get(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), info.name);
    // An empty clip stops the test here, because front() and back() below need at least one
    // sample.
    ASSERT_GT(clip->Frames(), 0);
    if (!info.loop) {
      EXPECT_LT(clip->Duration(), 3.0) << "a one-shot this long would hold a voice";
    }

    for (int c = 0; c < clip->Channels(); ++c) {
      const std::vector<float> s = Channel(*clip, c);
      float peak = 0.0f;
      double sum = 0.0;
      for (float x : s) {
        peak = std::max(peak, std::abs(x));
        sum += x;
      }
      EXPECT_LT(peak, 1.0f) << "channel " << c;
      // The mean of a channel may be at most 0.002 of full scale away from zero.
      EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 2e-3) << "DC offset in channel " << c;
      // Loops need not start and end near zero, since they run on into themselves;
      // LoopsJoinWithoutAJump checks their ends instead.
      if (!info.loop) {
        EXPECT_LT(std::abs(s.front()), 1e-3f) << "starts with a click";
        EXPECT_LT(std::abs(s.back()), 1e-3f) << "ends with a click";
      }
    }
  }
  // Names the game's sound fields are mapped to must all be here.
  for (std::string_view needed :
       {"peck",         "eat",         "bomb",     "laser",        "worm_hello",    "worm_taken",
        "cough_1",      "cough_2",     "cough_3",  "fail",         "shot_ak47",     "shot_glock",
        "shot_shotgun", "knife_swish", "click",    "star_blink",   "error",         "freeze",
        "ufo_start",    "ufo_idle",    "ufo_shot", "color_switch", "fireworks",     "tear",
        "magic",        "step",        "coin",     "whoosh",       "tutorial_good", "tutorial_bad",
        "music_normal", "music_fog"}) {
    // The walk above sees only what is listed, so a sound that was removed or renamed shows up
    // here alone.
    EXPECT_NE(SoundBank::Find(needed), nullptr) << needed;
  }
}

TEST(SoundBank, LoopsJoinWithoutAJump) {
  for (const SoundInfo& info : SoundBank::Sounds()) {
    if (!info.loop) continue;
    SCOPED_TRACE(std::string(info.name));
    const auto clip = Bank().Get(info.name);
    ASSERT_NE(clip, nullptr);
    for (int c = 0; c < clip->Channels(); ++c) {
      const std::vector<float> s = Channel(*clip, c);
      std::vector<float> steps;
      for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      // Only the step at this rank has to be in its place, so a partial sort is enough. A clip of
      // 48000 frames has 47999 steps and the rank is 47951, which leaves 47 steps at or above it:
      // a few sharp ones do not set the limit.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      const float typicalLargeStep = steps[steps.size() * 999 / 1000];
      // The step a listener hears when the loop goes from its last sample back to its first.
      const float seam = std::abs(s.front() - s.back());
      EXPECT_LE(seam, typicalLargeStep) << "channel " << c << ": the join is a jump no ordinary step reaches";
    }
  }
}

TEST(SoundBank, MusicLoopsAreLongStereoAndKeepTheirLevelAcrossTheSeam) {
  for (std::string_view name : {"music_normal", "music_fog"}) {
    SCOPED_TRACE(std::string(name));
    const SoundInfo* info = SoundBank::Find(name);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->loop);
    EXPECT_EQ(info->group, "Music");
    const auto clip = Bank().Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_GE(clip->Duration(), 8.0);
    EXPECT_LE(clip->Duration(), 16.0);
    // A loop that fades out before its end would dip at every repeat.
    const std::vector<float> left = Channel(*clip, 0);
    // A quarter of a second at each end. The limit of 0.3 below is about 10 dB under the level of
    // the whole loop, which leaves room for a soft passage but not for a fade to silence.
    const std::size_t window = engine::kAudioSampleRate / 4;
    const double head = Rms(left, 0, window), tail = Rms(left, left.size() - window, window);
    const double whole = Rms(left, 0, left.size());
    EXPECT_GT(head, 0.3 * whole);
    EXPECT_GT(tail, 0.3 * whole);
  }
}

TEST(SoundBank, EverySoundIsAtItsLoudnessTargetAndBelowTheCeilingBetweenSamples) {
  // Effects by their loudest 400 ms, the loops under play and the music, as a programme, below
  // them: the table in the README says how far. Nothing on its own comes near the master limiter.
  double peck = 0.0;
  // Every one-shot but the peck. The conditional below picks where the reading is stored, either
  // in peck or in a new element added here, so the peck is not part of the median it is compared
  // with.
  std::vector<double> effects;
  for (const SoundInfo& info : SoundBank::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    const auto clip = Bank().Get(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_LE(TruePeakDb(clip->Samples(), clip->Channels()), -1.0);
    if (info.group == "Music") {
      // Music is measured over its whole length and held to 0.5 dB; the effects below go by their
      // loudest window and may be 3 dB off.
      EXPECT_NEAR(IntegratedLoudness(clip->Samples(), clip->Channels()), info.loudness, 0.5);
      EXPECT_LE(info.loudness, -20.0) << "the music sits under the effects";
      continue;
    }
    // With info.loop set, a clip shorter than the window is measured as if repeated to fill it; a
    // short one-shot is averaged with the silence after it and reads lower.
    const double momentary = MomentaryLoudness(clip->Samples(), clip->Channels(), info.loop);
    EXPECT_NEAR(momentary, info.loudness, 3.0);
    if (!info.loop) {
      EXPECT_EQ(info.loudness, -16.0) << "every effect at one level";
      (info.name == "peck" ? peck : effects.emplace_back()) = momentary;
    }
  }
  // The most frequent sound of play is as clear as the rest, by the same meter.
  std::sort(effects.begin(), effects.end());
  // The median needs the sort above, and with an even count this is the upper of the two middle
  // values.
  EXPECT_NEAR(peck, effects[effects.size() / 2], 3.0) << "the peck against the median effect";
}

// The level of 50 ms windows round a loop, from its quietest to its loudest, in dB.
double LevelSwing(const engine::AudioClip& clip) {
  const std::vector<float> s = Channel(clip, 0);
  const std::size_t window = engine::kAudioSampleRate / 20;
  double quietest = 1e9, loudest = 0;
  // Each window starts a quarter of its length after the last, so a short dip cannot hide across a
  // border. The index wraps, so windows near the end run on over the seam into the start.
  for (std::size_t start = 0; start < s.size(); start += window / 4) {
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i)
      sum += double{s[(start + i) % s.size()]} * s[(start + i) % s.size()];
    quietest = std::min(quietest, sum);
    loudest = std::max(loudest, sum);
  }
  // The sums need no division by the window's length, as it is the same for all and cancels in the
  // ratio. A fully silent window makes the ratio infinite, which fails the caller's limit.
  return 10.0 * std::log10(loudest / quietest);
}

TEST(SoundBank, HumsHoldTheirLevelRoundTheLoop) {
  for (std::string_view name : {"insect_buzz", "ufo_idle"}) {
    const auto clip = Bank().Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_LT(LevelSwing(*clip), 2.0) << name << " pulses";
  }
}

// Magnitudes of the first channel's spectrum (Hann window, zero-padded to a power of two).
std::vector<double> Spectrum(const engine::AudioClip& clip, double& binHz) {
  // An in-place radix-2 transform, so the length n must be a power of two: 48000 samples are
  // padded to 65536. The width of one bin goes back through binHz, here 48000 / 65536, about 0.73
  // Hz.
  const std::vector<float> s = Channel(clip, 0);
  std::size_t n = 1;
  while (n < s.size()) n <<= 1;
  std::vector<std::complex<double>> x(n);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The window spans the clip's own samples and not the padding, so both ends taper to zero and
    // a hard edge does not smear energy into the high bins.
    x[i] = s[i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(s.size())));
  }
  // Here j follows i with its bits in reverse order, by a carry that runs down from the top bit:
  // for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j moves each pair once;
  // without that test the second visit would undo the first.
  for (std::size_t i = 1, j = 0; i < n; ++i) {  // bit reversal, then butterflies
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Each pass joins pairs of transforms of len / 2 into one of len, so the lengths must grow from
  // 2 up to n.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
  // The input is real, so the upper half of the spectrum mirrors the lower and is left out.
  std::vector<double> magnitude(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) magnitude[k] = std::abs(x[k]);
  binHz = double{engine::kAudioSampleRate} / static_cast<double>(n);
  return magnitude;
}

TEST(SoundBank, BellsStayInTheirBandAndFoldNothingBack) {
  // Their partials lie below 16 kHz; a tone above it, or one folded back from past the Nyquist
  // frequency into the top octave, is a fault. A peak is a bin 15 dB and more above the median of
  // the bins around it, which noise does not reach.
  for (std::string_view name : {"freeze", "magic"}) {
    SCOPED_TRACE(std::string(name));
    const auto clip = Bank().Get(name);
    ASSERT_NE(clip, nullptr);
    double binHz = 0;
    const std::vector<double> m = Spectrum(*clip, binHz);
    const double strongest = *std::max_element(m.begin(), m.end());
    const auto from = static_cast<std::size_t>(16500 / binHz);
    const std::size_t reach = 100;
    // The last 100 bins serve only as neighbours, which keeps the range around k inside the
    // spectrum.
    for (std::size_t k = from; k + reach < m.size(); ++k) {
      if (m[k] < strongest * 0.01) continue;  // 40 dB under the strongest
      std::vector<double> around(m.begin() + static_cast<std::ptrdiff_t>(k - reach),
                                 m.begin() + static_cast<std::ptrdiff_t>(k + reach));
      // Puts the median of the 200 bins at index reach. Bin k is among them, but one high value
      // hardly moves a median. Six times the median is 15.6 dB.
      std::nth_element(around.begin(), around.begin() + reach, around.end());
      EXPECT_LT(m[k], 6.0 * around[reach]) << "a tone at " << static_cast<int>(k * binHz) << " Hz, "
                                           << 20 * std::log10(m[k] / strongest) << " dB";
    }
  }
}

TEST(SoundBank, SilentStandInsHaveTheRealClipsShape) {
  for (const SoundInfo& info : SoundBank::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    const auto real = Bank().Get(info.name);
    const auto silent = SoundBank::Silent(info.name);
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->IsSilent()) << "not in the shape table of sound_bank.cpp: add its row";
    EXPECT_EQ(silent->Channels(), real->Channels());
    // The lengths must match to the frame, so a change to a sound's length needs a change to its
    // row in the table too.
    EXPECT_EQ(silent->Frames(), real->Frames()) << "the shape table is out of date";
  }
}

TEST(SoundBank, GetSoonMakesTheMusicOnAWorkerAndShortSoundsAtOnce) {
  SoundBank bank;
  const auto peck = bank.GetSoon("peck");
  ASSERT_NE(peck, nullptr);
  EXPECT_FALSE(peck->IsSilent()) << "a short sound is made on the spot";
  const auto music = bank.GetSoon("music_fog");
  ASSERT_NE(music, nullptr);
  // The shared bank makes its own copy, which gives a finished clip to compare the worker's result
  // with.
  const auto real = Bank().Get("music_fog");
  EXPECT_EQ(music->Channels(), real->Channels());
  EXPECT_EQ(music->Frames(), real->Frames());
  // Get must hand out the clip GetSoon began, even while the worker is still filling it, and not
  // make a second one.
  EXPECT_EQ(bank.Get("music_fog"), music) << "one clip per name, complete or not";
  // The worker's time is not measured; it only has to end.
  for (int i = 0; i < 6000 && music->IsSilent(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above gives up after 6000 waits of 10 ms, a minute of sleep, so a stuck worker fails
  // the test here and does not hang it. The samples are read only after this point.
  ASSERT_FALSE(music->IsSilent());
  EXPECT_TRUE(std::equal(music->Samples().begin(), music->Samples().end(), real->Samples().begin(),
                         real->Samples().end()));
}

TEST(SoundBank, BuildingIsDeterministic) {
  for (const SoundInfo& info : SoundBank::Sounds()) {
    if (info.name.starts_with("music_")) continue;  // long; their generator shares every path with the rest
    // Build makes a new clip, which must equal the bank's sample for sample, with no tolerance: a
    // generator that kept state from one call to the next would fail.
    const auto again = SoundBank::Build(info.name);
    const auto cached = Bank().Get(info.name);
    ASSERT_NE(again, nullptr) << info.name;
    ASSERT_TRUE(std::equal(again->Samples().begin(), again->Samples().end(), cached->Samples().begin(),
                           cached->Samples().end()))
        << info.name;
  }
}

TEST(SoundBank, UnknownNameIsReportedAndCachedClipsAreShared) {
  // The capture has to exist before the Get that logs the warning.
  engine::LogCapture log;
  SoundBank bank;
  EXPECT_EQ(bank.Get("kazoo"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "sounds: there is no sound named \"kazoo\"; see content/sounds/README.md"));
  EXPECT_EQ(SoundBank::Find("kazoo"), nullptr);
  // Compares the pointers, so both calls must return the same clip and not just equal samples.
  EXPECT_EQ(bank.Get("click"), bank.Get("click"));
}

TEST(SoundBank, ReadmeListsEverySound) {
  std::ifstream in(std::string(COORAVEL_SOURCE_DIR) + "/content/sounds/README.md");
  ASSERT_TRUE(in) << "content/sounds/README.md is missing";
  std::stringstream text;
  text << in.rdbuf();
  for (const SoundInfo& info : SoundBank::Sounds()) {
    // The name must fill a table cell of its own, in backticks; a mention in the text does not
    // count.
    EXPECT_NE(text.str().find("| `" + std::string(info.name) + "` |"), std::string::npos) << info.name;
  }
}

}  // namespace
}  // namespace content
