/*
 * Measures the clips that SoundBank makes: peak level, average offset, quiet ends on one-shots,
 * the join and level of loops, and equal output from repeated builds. The tests walk the list from
 * Sounds() or look up fixed names, then fetch clips through one shared bank. Level and join checks
 * split a clip into single channels first, because neighbouring samples of a stereo clip belong to
 * different sides. The unknown-name test makes its own bank, so it does not depend on what ran
 * earlier.
 */
#include "content/sounds/sound_bank.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace content {
namespace {

// The bank is built once for the whole binary: the music takes a moment.
SoundBank& Bank() {
  static SoundBank bank;
  return bank;
}

// Samples are interleaved, so a channel is picked by stepping Channels() samples from its own
// index: in stereo, channel 1 takes samples 1, 3, 5 and so on. The channel must be below
// Channels().
std::vector<float> Channel(const engine::AudioClip& clip, int channel) {
  std::vector<float> out;
  const auto samples = clip.Samples();
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += clip.Channels()) {
    out.push_back(samples[i]);
  }
  return out;
}

// Callers must keep from + count within v and count above zero. Samples 0.6 and -0.8 give
// sqrt((0.36 + 0.64) / 2), about 0.71.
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
    // This stops the test on an empty clip, so front(), back() and the division by s.size() below
    // have samples to work on.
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
      EXPECT_GT(peak, 0.2f) << "channel " << c << " is too quiet to be heard over the music";
      EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 2e-3) << "DC offset in channel " << c;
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
      // The step at 99.9 percent of the sorted order is the yardstick, so a few extreme steps
      // cannot excuse a bad join. With 48000 steps the index is 47952, which leaves 47 steps
      // ranked above it. Multiplying before dividing matters, as 999 / 1000 alone is 0 in
      // integers.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      const float typicalLargeStep = steps[steps.size() * 999 / 1000];
      // Playback goes from the last sample back to the first, a step the list above does not
      // contain.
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
    // One channel holds one sample per frame, so a quarter of the rate is a quarter of a second.
    const std::size_t window = engine::kAudioSampleRate / 4;
    const double head = Rms(left, 0, window), tail = Rms(left, left.size() - window, window);
    const double whole = Rms(left, 0, left.size());
    EXPECT_GT(head, 0.3 * whole);
    EXPECT_GT(tail, 0.3 * whole);
  }
}

TEST(SoundBank, BuildingIsDeterministic) {
  for (const SoundInfo& info : SoundBank::Sounds()) {
    if (info.name.starts_with("music_")) continue;  // long; their generator shares every path with the rest
    const auto again = SoundBank::Build(info.name);
    const auto cached = Bank().Get(info.name);
    ASSERT_NE(again, nullptr) << info.name;
    // The form of std::equal with both end iterators also fails when the lengths differ.
    ASSERT_TRUE(std::equal(again->Samples().begin(), again->Samples().end(), cached->Samples().begin(),
                           cached->Samples().end()))
        << info.name;
  }
}

TEST(SoundBank, UnknownNameIsReportedAndCachedClipsAreShared) {
  // The capture has to exist before Get is called, or the warning would be logged with nothing to
  // catch it.
  engine::LogCapture log;
  SoundBank bank;
  EXPECT_EQ(bank.Get("kazoo"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "sounds: there is no sound named \"kazoo\"; see content/sounds/README.md"));
  EXPECT_EQ(SoundBank::Find("kazoo"), nullptr);
  // This compares the returned pointers, not the samples, so an equal copy would fail.
  EXPECT_EQ(bank.Get("click"), bank.Get("click"));
}

TEST(SoundBank, ReadmeListsEverySound) {
  std::ifstream in(std::string(COORAVEL_SOURCE_DIR) + "/content/sounds/README.md");
  ASSERT_TRUE(in) << "content/sounds/README.md is missing";
  std::stringstream text;
  text << in.rdbuf();
  for (const SoundInfo& info : SoundBank::Sounds()) {
    // The match includes the table bars, backquotes and single spaces, so a name mentioned in
    // running text does not count.
    EXPECT_NE(text.str().find("| `" + std::string(info.name) + "` |"), std::string::npos) << info.name;
  }
}

}  // namespace
}  // namespace content
