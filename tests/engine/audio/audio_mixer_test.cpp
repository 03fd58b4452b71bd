#include "engine/audio/audio_mixer.h"

#include "audio_test_clips.h"

#include "content/sounds/sound_bank.h"
#include "engine/audio/limiter.h"
#include "engine/audio/true_peak.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using testing::ConstantClip;
using testing::CountNonSilent;
using testing::RampClip;
using testing::RenderLeft;

TEST(AudioMixer, GroupLevelsScaleOnlyTheirGroup) {
  struct Case {
    const char* parameter;
    float decibels;
    const char* group;
    float expectedGain;
    float expectedReadBack;
  };
  const Case cases[] = {
      {"ShotsVolume", -80.0f, "Shots", 0.0f, -80.0f},
      {"ShotsVolume", -200.0f, "Shots", 0.0f, -80.0f},  // below silence clamps to it
      {"ShotsVolume", 0.0f, "Shots", 1.0f, 0.0f},
      {"ShotsVolume", -80.0f, "Music", 1.0f, -80.0f},  // a parameter leaves other groups alone
      {"MusicVolume", -80.0f, "Music", 0.0f, -80.0f},
      {"MusicVolume", -6.0206f, "Music", 0.5f, -6.0206f},
      {"MusicVolume", 6.0206f, "Music", 1.0f, 0.0f},  // groups only turn down: above unity clamps to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.decibels) + " dB, voice in " + c.group);
    AudioMixer mixer(testing::RawMix());
    ASSERT_TRUE(mixer.SetFloat(c.parameter, c.decibels));
    float readBack = 1234.0f;
    ASSERT_TRUE(mixer.GetFloat(c.parameter, readBack));
    EXPECT_FLOAT_EQ(readBack, c.expectedReadBack);

    (void)mixer.Play(ConstantClip(4800, 0.25f), c.group, {.loop = true});
    RenderLeft(mixer, testing::kRampFrames);  // a loop rises from silence first
    const auto out = RenderLeft(mixer, 2000);
    for (float s : out) ASSERT_NEAR(s, 0.25f * c.expectedGain, 1e-5f);
    if (c.expectedGain == 0.0f) {
      EXPECT_EQ(CountNonSilent(out), 0);
    }
  }
}

TEST(AudioMixer, UnityPassesTheClipUnchanged) {
  std::vector<float> samples(2 * 3000);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.8f * std::sin(0.013f * static_cast<float>(i)) * (i % 2 ? -0.5f : 1.0f);
  }
  const auto clip = AudioClip::Make("stereo", 2, samples);
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(clip, "Shots");
  std::vector<float> out(2 * 3500);
  mixer.Render(out.data(), 3500);
  for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(out[i], samples[i]) << "sample " << i;
  for (std::size_t i = samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "after the end, " << i;
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

// A clip made later plays as silence while it keeps its voice's time, then sounds from where
// the voice has got to; it takes its samples once, and only in the shape it promised.
TEST(AudioMixer, APendingClipIsSilentUntilCompleteThenPlaysOnFromItsPlace) {
  LogCapture log;
  const auto pending = AudioClip::Pending("later", 1, 300);
  ASSERT_NE(pending, nullptr);
  EXPECT_TRUE(pending->IsSilent());
  EXPECT_EQ(pending->Frames(), 300);
  AudioClip::Complete(*pending, *ConstantClip(200, 0.5f));  // the wrong length: refused
  EXPECT_TRUE(pending->IsSilent());
  EXPECT_TRUE(log.AnyLineHas("later"));

  const auto other = AudioClip::Pending("later", 1, 300);
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(other, "Shots");
  std::vector<float> out(2 * 100);
  mixer.Render(out.data(), 100);
  EXPECT_EQ(CountNonSilent(out), 0);
  AudioClip::Complete(*other, *ConstantClip(300, 0.25f));
  AudioClip::Complete(*other, *ConstantClip(300, 0.75f));  // a second hand-over is ignored
  std::vector<float> rest(2 * 300);
  mixer.Render(rest.data(), 300);
  EXPECT_EQ(rest[0], 0.25f);
  EXPECT_EQ(rest[2 * 199 + 1], 0.25f);
  EXPECT_EQ(rest[2 * 200], 0.0f) << "frames 100 to 299 were left; the clip ends there";
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, MonoClipGoesToBothChannels) {
  AudioMixer mixer(testing::RawMix());
  mixer.PlayOneShot(ConstantClip(100, 0.3f), "Shots");
  std::vector<float> out(2 * 100);
  mixer.Render(out.data(), 100);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(out[2 * i], 0.3f);
    ASSERT_EQ(out[2 * i + 1], 0.3f);
  }
}

TEST(AudioMixer, PitchScalesTheLength) {
  constexpr int kFrames = 4800;
  for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    AudioMixer mixer(testing::RawMix());
    const VoiceHandle voice = mixer.Play(ConstantClip(kFrames), "Shots", {.pitch = pitch});
    const auto out = RenderLeft(mixer, 3 * kFrames);
    EXPECT_NEAR(CountNonSilent(out), kFrames / pitch, 1.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
  }
}

TEST(AudioMixer, LoopKeepsPlayingAndWrapsItsTime) {
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(ConstantClip(1000), "Music", {.loop = true});
  const auto out = RenderLeft(mixer, 10250);
  EXPECT_EQ(CountNonSilent(out), 10249) << "silent only on its first frame, where the rise starts from zero";
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.GetTime(voice), 250.0f / kAudioSampleRate, 1e-6f);

  // Turning the loop off lets it run out at the end of the current pass.
  mixer.SetLoop(voice, false);
  const auto tail = RenderLeft(mixer, 2000);
  EXPECT_EQ(CountNonSilent(tail), 750);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, StopFadesOutQuicklyAndFreesTheVoice) {
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(ConstantClip(48000), "Shots", {.loop = true});
  RenderLeft(mixer, 500);
  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "a stopped voice reads as stopped at once";
  const auto out = RenderLeft(mixer, 2000);
  // A 5 ms ramp down (240 frames), never a step larger than one ramp increment.
  EXPECT_LE(CountNonSilent(out), 241);
  EXPECT_GE(CountNonSilent(out), 200);
  float previous = 0.5f;
  for (float s : out) {
    ASSERT_LE(s, previous + 1e-7f);
    ASSERT_LE(previous - s, 0.5f / 200.0f);
    previous = s;
  }
  mixer.Update();
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, MasterVolumeScalesEverything) {
  struct Case {
    float master, expected;
  };
  for (const Case& c :
       {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
    SCOPED_TRACE("master " + std::to_string(c.master));
    AudioMixer mixer(testing::RawMix());
    mixer.SetMasterVolume(c.master);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), c.expected);
    (void)mixer.Play(ConstantClip(4800, 0.4f), "Music", {.loop = true});
    (void)mixer.Play(ConstantClip(4800, 0.2f), "Shots", {.loop = true});
    RenderLeft(mixer, testing::kRampFrames);
    for (float s : RenderLeft(mixer, 1000)) ASSERT_NEAR(s, 0.6f * c.expected, 1e-6f);
  }
}

TEST(AudioMixer, VolumeChangeWhilePlayingRampsAndTheLastChangeWins) {
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(ConstantClip(48000, 0.5f), "Shots", {.loop = true});
  RenderLeft(mixer, testing::kRampFrames + 100);
  mixer.SetVolume(voice, 0.2f);
  mixer.SetVolume(voice, 0.6f);
  const auto out = RenderLeft(mixer, 1000);
  EXPECT_NEAR(out.back(), 0.3f, 1e-6f);
  EXPECT_GT(out.front(), 0.3f) << "the change ramps instead of stepping";
}

TEST(AudioMixer, OneShotReportsItsEndToTheMainThread) {
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(ConstantClip(4800), "Shots");
  EXPECT_TRUE(mixer.IsPlaying(voice)) << "playing from the call, before the audio side has seen it";
  RenderLeft(mixer, 2400);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.GetTime(voice), 0.05f, 1e-5f);
  RenderLeft(mixer, 2401);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.GetTime(voice), 0.0f);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, StaleHandleDoesNotReachTheVoiceThatReusedItsSlot) {
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle first = mixer.Play(ConstantClip(100), "Shots");
  RenderLeft(mixer, 200);
  const VoiceHandle second = mixer.Play(ConstantClip(1000), "Shots", {.loop = true});
  ASSERT_EQ(first.slot, second.slot) << "the test needs the slot to be reused";
  ASSERT_NE(first, second);
  mixer.Stop(first);
  mixer.SetVolume(first, 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_EQ(CountNonSilent(RenderLeft(mixer, 500)), 499);  // all but the loop's first, zero-gain frame
}

TEST(AudioMixer, VoicesRunOutThenComeBackWhenOneEnds) {
  AudioMixer mixer(testing::RawMix());
  // A clip each: copies of one clip beyond a few take over each other instead of using voices.
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (int i = 0; i <= AudioMixer::kMaxVoices; ++i) clips.push_back(ConstantClip(480, 0.001f));
  const auto& clip = clips.back();
  std::vector<VoiceHandle> voices;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
    voices.push_back(mixer.Play(clips[i], "Shots", {.loop = true}));
    ASSERT_TRUE(voices.back().IsValid());
  }
  {
    LogCapture log;
    EXPECT_FALSE(mixer.Play(clip, "Shots").IsValid());
    EXPECT_TRUE(log.AnyLineHas("voices are busy"));
  }
  mixer.Stop(voices[7]);
  EXPECT_FALSE(mixer.Play(clip, "Shots").IsValid()) << "the slot is free only once the audio side lets it go";
  RenderLeft(mixer, 500);
  const VoiceHandle again = mixer.Play(clip, "Shots");
  EXPECT_TRUE(again.IsValid());
  EXPECT_EQ(again.slot, voices[7].slot);
}

TEST(AudioMixer, PitchChangeGlidesWithoutAStep) {
  constexpr int kClip = 2 * kAudioSampleRate;
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(RampClip(kClip), "Music");
  const auto before = RenderLeft(mixer, 4800);
  mixer.SetPitch(voice, 3.0f);
  const auto after = RenderLeft(mixer, 14400);

  // The slope of a ramp clip is the playback rate, in clip frames per output frame.
  auto rate = [&](const std::vector<float>& v, std::size_t i) { return (v[i + 1] - v[i]) * kClip; };
  EXPECT_NEAR(rate(before, before.size() - 2), 1.0f, 0.02f);
  EXPECT_LT(rate(after, 0), 1.1f) << "no jump at the change";
  float largestStep = 0.0f;
  for (std::size_t i = 1; i + 1 < after.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(rate(after, i) - rate(after, i - 1)));
  }
  EXPECT_LT(largestStep, 0.1f);
  // Settled at the new rate well within the 0.3 s rendered.
  EXPECT_NEAR((after.back() - after[after.size() - 1001]) * kClip / 1000.0f, 3.0f, 0.01f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, ParameterNamesAndGroupsComeFromTheDefinition) {
  AudioMixerDef def;
  def.groups = {{"Master", ""}, {"Music", "Master"}, {"Voices", "Music"}, {"Orphan", "Nowhere"}};
  def.parameters = {
      {"MusicVolume", "Music", 0.0f}, {"VoicesVolume", "Voices", -6.0206f}, {"Lost", "Orphan", 0.0f}};
  LogCapture log;
  AudioMixer mixer(def);
  EXPECT_TRUE(log.AnyLineHas("\"Orphan\" names parent \"Nowhere\""));
  EXPECT_TRUE(log.AnyLineHas("\"Lost\" names unknown group"));
  EXPECT_EQ(mixer.GroupCount(), 3);
  EXPECT_EQ(mixer.ParameterNames(), (std::vector<std::string>{"MusicVolume", "VoicesVolume"}));
  EXPECT_NEAR(mixer.EffectiveGain(mixer.FindGroup("Voices")), 0.5f, 1e-5f);

  ASSERT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
  EXPECT_EQ(mixer.EffectiveGain(mixer.FindGroup("Voices")), 0.0f)
      << "a parent's silence silences its children";
  (void)mixer.Play(ConstantClip(1000), "Voices", {.loop = true});
  EXPECT_EQ(CountNonSilent(RenderLeft(mixer, 1000)), 0);
}

TEST(AudioMixer, UnknownNamesFailSoft) {
  AudioMixer mixer(testing::RawMix());
  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("SfxVolume", -10.0f));
  EXPECT_TRUE(log.AnyLineHas("no parameter \"SfxVolume\" (it has: MusicVolume, ShotsVolume)"));
  float value = 7.0f;
  EXPECT_FALSE(mixer.GetFloat("SfxVolume", value));
  EXPECT_EQ(value, 7.0f);
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, 0.0f);

  EXPECT_FALSE(mixer.Play(nullptr, "Shots").IsValid());
  const VoiceHandle misplaced = mixer.Play(ConstantClip(100), "Nope");
  EXPECT_TRUE(log.AnyLineHas("unknown mixer group \"Nope\"; it plays in \"Master\""));
  EXPECT_TRUE(mixer.IsPlaying(misplaced));
  ASSERT_TRUE(mixer.SetFloat("ShotsVolume", -80.0f));
  EXPECT_EQ(CountNonSilent(RenderLeft(mixer, 100)), 100) << "it went to Master, not Shots";
}

TEST(AudioMixer, ChangesThatFindTheQueueFullAreResent) {
  AudioMixer mixer(testing::RawMix());
  const VoiceHandle voice = mixer.Play(ConstantClip(48000, 1.0f), "Shots", {.loop = true});
  LogCapture log;
  for (int i = 0; i < 1500; ++i) mixer.SetVolume(voice, 0.5f + 0.0001f * static_cast<float>(i % 100));
  mixer.SetVolume(voice, 0.25f);
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const LogLine& l) { return l.text.find("queue is full") != std::string::npos; }),
            1)
      << "one line for the whole burst";
  RenderLeft(mixer, 10);
  mixer.Update();
  EXPECT_NEAR(RenderLeft(mixer, 1000).back(), 0.25f, 1e-6f);
}

TEST(AudioClip, RejectsUnusableSamples) {
  LogCapture log;
  EXPECT_EQ(AudioClip::Make("three", 3, std::vector<float>(9, 0.0f)), nullptr);
  EXPECT_EQ(AudioClip::Make("empty", 1, {}), nullptr);
  EXPECT_EQ(AudioClip::Make("ragged", 2, std::vector<float>(5, 0.0f)), nullptr);
  EXPECT_TRUE(log.AnyLineHas("\"ragged\""));

  const auto clip = AudioClip::Make("nan", 2, {0.5f, std::nanf(""), 0.25f, INFINITY});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(std::vector<float>(clip->Samples().begin(), clip->Samples().end()),
            (std::vector<float>{0.5f, 0.0f, 0.25f, 0.0f}));
  EXPECT_EQ(clip->Frames(), 2);
  EXPECT_TRUE(log.AnyLineHas("2 non-finite samples"));
  EXPECT_DOUBLE_EQ(ConstantClip(24000)->Duration(), 0.5);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every sample of a render of `seconds`, both channels.
std::vector<float> RenderStereo(AudioMixer& mixer, double seconds) {
  std::vector<float> out(2 * static_cast<std::size_t>(seconds * kAudioSampleRate));
  for (std::size_t at = 0; at < out.size(); at += 2 * 512) {
    mixer.Render(out.data() + at, static_cast<int>(std::min<std::size_t>(512, (out.size() - at) / 2)));
  }
  return out;
}

TEST(AudioMixer, TheLoudestPileUpStaysBelowFullScale) {
  content::SoundBank bank;
  AudioMixer mixer;
  (void)mixer.Play(bank.Get("music_normal"), "Music", {.loop = true, .startTime = 3.2f});
  mixer.PlayOneShot(bank.Get("bomb"), "Shots");
  mixer.PlayOneShot(bank.Get("final_explosion"), "Shots");
  for (int i = 0; i < 10; ++i) mixer.PlayOneShot(bank.Get("peck"), "Shots");
  float peak = 0.0f;
  for (float s : RenderStereo(mixer, 2.0)) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, Limiter::kCeiling + 1e-4f);
  EXPECT_GT(peak, 0.3f) << "the pile-up is still loud, only not clipped";
}

TEST(AudioMixer, CopiesOfOneClipTakeOverEachOtherPastTheCap) {
  AudioMixer mixer(testing::RawMix());
  const auto peck = ConstantClip(4800, 0.1f);
  // A start a buffer: each copy is at a different place in the clip, so they add as they are.
  for (int i = 0; i < 10; ++i) {
    mixer.PlayOneShot(peck, "Shots");
    RenderLeft(mixer, 16);
  }
  RenderLeft(mixer, testing::kRampFrames);  // the copies taken over fade out
  EXPECT_EQ(mixer.PlayingCount(), AudioMixer::kMaxCopiesOfAClip);
  EXPECT_NEAR(RenderLeft(mixer, 1).front(), 0.1f * AudioMixer::kMaxCopiesOfAClip, 1e-5f);
}

TEST(AudioMixer, CopiesStartedInOneBufferAddByPowerNotInPhase) {
  // Copies of one clip started together are one wave: summed they would be n times as loud.
  struct Case {
    int copies;
    std::vector<float> volumes;  // empty: all at full
    float expected;              // the level of the sum, for a clip at 0.1
  };
  const Case cases[] = {
      {1, {}, 0.1f},
      {2, {}, 0.1f * std::sqrt(2.0f)},
      {4, {}, 0.2f},
      {8, {}, 0.2f},  // the cap keeps four; the four taken over never sound
      {2, {1.0f, 0.5f}, 0.1f * std::sqrt(1.25f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.copies) + " copies");
    AudioMixer mixer(testing::RawMix());
    const auto clip = ConstantClip(4800, 0.1f);
    for (int i = 0; i < c.copies; ++i) {
      (void)mixer.Play(clip, "Shots",
                       {.volume = c.volumes.empty() ? 1.0f : c.volumes[static_cast<std::size_t>(i)]});
    }
    const auto out = RenderLeft(mixer, 1000);
    EXPECT_NEAR(out.front(), c.expected, 1e-5f) << "from the first frame";
    EXPECT_NEAR(out.back(), c.expected, 1e-5f) << "and for the whole sound";
  }
  // Another clip, or the same clip at another pitch, is a different wave and adds in full.
  AudioMixer mixer(testing::RawMix());
  const auto clip = ConstantClip(4800, 0.1f);
  (void)mixer.Play(clip, "Shots");
  (void)mixer.Play(ConstantClip(4800, 0.1f), "Shots");
  EXPECT_NEAR(RenderLeft(mixer, 10).back(), 0.2f, 1e-5f);
}

TEST(AudioMixer, GainRampsTakeTheSameTimeAtEveryVolume) {
  // A loop rises and a stop falls over 5 ms whether the voice is loud or quiet.
  for (float volume : {1.0f, 0.2f, 0.02f}) {
    SCOPED_TRACE("volume " + std::to_string(volume));
    AudioMixer mixer(testing::RawMix());
    const VoiceHandle voice =
        mixer.Play(ConstantClip(48000, 0.5f), "Shots", {.volume = volume, .loop = true});
    const auto rise = RenderLeft(mixer, 2 * testing::kRampFrames);
    const auto reached =
        std::find_if(rise.begin(), rise.end(), [&](float s) { return s >= 0.5f * volume * 0.999f; });
    EXPECT_NEAR(static_cast<int>(reached - rise.begin()), testing::kRampFrames, 2);
    mixer.Stop(voice);
    const auto fall = RenderLeft(mixer, 2 * testing::kRampFrames);
    EXPECT_NEAR(CountNonSilent(fall), testing::kRampFrames, 2);
    EXPECT_GT(fall[testing::kRampFrames / 2], 0.4f * 0.5f * volume) << "halfway down at half the time";
  }
}

TEST(AudioMixer, ALoopAndAStartMidClipRiseFromSilence) {
  // A clip that starts far from zero: started cold, the first sample would be a click.
  for (const VoiceDef def : {VoiceDef{.loop = true}, VoiceDef{.startTime = 0.01f}}) {
    AudioMixer mixer(testing::RawMix());
    (void)mixer.Play(ConstantClip(4800, 0.5f), "Shots", def);
    const auto out = RenderLeft(mixer, testing::kRampFrames);
    EXPECT_EQ(out.front(), 0.0f);
    for (int i = 0; i < testing::kRampFrames; ++i) {
      ASSERT_LE(out[static_cast<std::size_t>(i)],
                0.5f * static_cast<float>(i + 1) / testing::kRampFrames + 1e-6f)
          << "frame " << i;
    }
    EXPECT_NEAR(RenderLeft(mixer, 1).front(), 0.5f, 1e-6f);
  }
}

TEST(Limiter, HoldsPeaksUnderTheCeilingWithAGainThatMovesSmoothly) {
  Limiter limiter;
  float lastGain = 1.0f, largestStep = 0.0f, loudest = 0.0f;
  for (int i = 0; i < 3 * kAudioSampleRate / 2; ++i) {
    // Quiet, then four times over the ceiling for a quarter second, then quiet for over a second.
    const float level = i >= 12000 && i < 24000 ? 4.0f : 0.3f;
    float frame[2] = {level * static_cast<float>(std::sin(i * 0.05)),
                      level * static_cast<float>(std::cos(i * 0.05))};
    limiter.Process(frame, 1);
    loudest = std::max({loudest, std::abs(frame[0]), std::abs(frame[1])});
    largestStep = std::max(largestStep, std::abs(limiter.gain() - lastGain));
    lastGain = limiter.gain();
  }
  EXPECT_LE(loudest, Limiter::kCeiling + 1e-5f);
  // A fall of the whole way spreads over the look-ahead; the release is slower still.
  EXPECT_LE(largestStep, 1.0f / Limiter::kLookahead + 1e-5f);
  EXPECT_NEAR(lastGain, 1.0f, 1e-3f) << "back to unity once the loud part has passed";
}

TEST(Limiter, HoldsTheWaveBetweenTheSamplesUnderTheCeiling) {
  // A sine at a quarter of the rate, phase 45 degrees, twice the ceiling at its crest: its samples
  // sit 3 dB under the crest, so a limiter that watched only them would let the wave through 3 dB
  // over the ceiling.
  Limiter limiter;
  std::vector<float> out;
  constexpr int kFrames = kAudioSampleRate / 4, kFade = 480;
  for (int i = 0; i < kFrames + 2 * Limiter::kLatencyFrames; ++i) {
    // Faded in and out, and followed by silence until the limiter has let it all out: a wave cut
    // off mid-cycle would ring between the samples by itself.
    const float fade = std::clamp(static_cast<float>(std::min(i, kFrames - i)) / kFade, 0.0f, 1.0f);
    const auto s = static_cast<float>(2.0 * Limiter::kCeiling * fade * std::sin(M_PI / 2 * i + M_PI / 4));
    float frame[2] = {s, -s};
    limiter.Process(frame, 1);
    out.push_back(frame[0]);
    out.push_back(frame[1]);
  }
  EXPECT_LE(TruePeak(out, 2), Limiter::kCeiling);
  EXPECT_GT(TruePeak(out, 2), 0.95f * Limiter::kCeiling) << "held at the ceiling, not far under it";
}

}  // namespace
}  // namespace engine
