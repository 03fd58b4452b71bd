/*
 * Drives an AudioMixer through its backends and checks that voices advance and end when they
 * should. The silent backend moves voices by the time passed to Advance, so those tests run
 * without waiting; the SDL backend mixes on its own thread, so its test polls against a real
 * clock. SdlAudioBackend::Open falls back to the silent kind when it finds no usable device. A
 * backend holds on to its mixer, so the mixer is declared first and destroyed last.
 */
#include "audio_test_clips.h"

#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

using testing::ConstantClip;

TEST(SilentAudioBackend, OneShotsEndOnGameTime) {
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    AudioMixer mixer;
    SilentAudioBackend backend(mixer);
    const VoiceHandle voice = mixer.Play(ConstantClip(kAudioSampleRate / 2), "Shots", {.pitch = pitch});
    const double length = 0.5 / pitch;
    // Sixtieths of a second, as the main loop would pass them.
    double t = 0.0;
    for (; t + 1.0 / 60.0 < length - 0.01; t += 1.0 / 60.0) backend.Advance(1.0 / 60.0);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "at " << t << " s";
    // The loop stops between about 0.027 and 0.01 s before the end, so 0.03 s more always crosses
    // it. At pitch 2 the length is 0.25 s: 14 steps reach 0.233 s, and this goes to 0.263 s.
    backend.Advance(0.03);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "at " << t + 0.03 << " s";
  }
}

TEST(SilentAudioBackend, LoopsKeepTimeAndFractionsOfFramesAddUp) {
  AudioMixer mixer;
  SilentAudioBackend backend(mixer);
  const VoiceHandle voice = mixer.Play(ConstantClip(kAudioSampleRate), "Music", {.loop = true});
  // 1000 steps of 1.25 ms plus a third of a frame each: the fractions must not be lost.
  const double step = 0.00125 + 1.0 / (3.0 * kAudioSampleRate);
  for (int i = 0; i < 1000; ++i) backend.Advance(step);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // Each step is 60 1/3 frames, so 1000 steps make 60333 1/3, or 12333 1/3 into the second pass of
  // a 48000 frame loop. Dropping the thirds would leave the voice 333 frames behind, far outside
  // the 1.5 frame tolerance.
  EXPECT_NEAR(mixer.GetTime(voice), std::fmod(1000 * step, 1.0), 1.5 / kAudioSampleRate);

  mixer.SetPitch(voice, 3.0f);
  backend.Advance(1.0);
  mixer.Stop(voice);
  // A stopped voice fades for 5 ms before it is let go; 10 ms of game time covers that.
  backend.Advance(0.01);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(SilentAudioBackend, SecondBackendOnOneMixerStaysIdle) {
  AudioMixer mixer;
  SilentAudioBackend first(mixer);
  LogCapture log;
  SilentAudioBackend second(mixer);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "audio: the mixer already has a backend; the silent backend stays idle"));
  const VoiceHandle voice = mixer.Play(ConstantClip(kAudioSampleRate), "Music", {.loop = true});
  // Must have no effect: the voice is expected at 0.25 s, the first backend's time alone, not at
  // 0.75 s.
  second.Advance(0.5);
  first.Advance(0.25);
  EXPECT_NEAR(mixer.GetTime(voice), 0.25f, 1e-4f);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The value is copied because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty means the variable was not set, which differs from set to an empty value: the destructor
  // then removes it.
  std::optional<std::string> old_;
};

TEST(SdlAudioBackend, WithoutASoundDeviceFallsBackToSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer mixer;
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = SdlAudioBackend::Open(mixer);
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(backend->IsSilent());
  EXPECT_EQ(backend->Name(), "silent");
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "audio: SDL audio driver \"dummy\" has no sound device; sound is silent for this run"));
  const VoiceHandle voice = mixer.Play(ConstantClip(4800), "Shots");
  // The clip lasts 0.1 s, so it ends here only if the fallback backend really moves the mixer on.
  backend->Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(SdlAudioBackend, UnknownDriverFallsBackToSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioMixer mixer;
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = SdlAudioBackend::Open(mixer);
  EXPECT_TRUE(backend->IsSilent());
  EXPECT_TRUE(log.AnyLineHas("sound is silent for this run"));
}

// The disk driver runs SDL's real audio thread and writes what the callback
// mixes to a file, so the whole threaded path can be checked without a speaker.
TEST(SdlAudioBackend, CallbackThreadMixesAndReportsEnds) {
  // The process id keeps test runs going on at the same time from writing to one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("cooravel_audio_" + std::to_string(::getpid()) + ".raw");
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  AudioMixer mixer;
  std::unique_ptr<AudioBackend> backend = SdlAudioBackend::Open(mixer, {.acceptSilentDrivers = true});
  ASSERT_FALSE(backend->IsSilent()) << "this SDL build has no disk driver";
  EXPECT_EQ(backend->Name(), "sdl");

  const VoiceHandle voice = mixer.Play(ConstantClip(2400, 0.5f), "Shots");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
    // Zero game time: the callback thread moves the voice, and this loop only waits for its end to
    // be reported, for 5 s at most.
    backend->Advance(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "the callback never finished a 50 ms clip";
  // Closes the device first, so the callback has stopped and the file is complete before it is
  // read.
  backend.reset();

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float s = 0.0f;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  std::filesystem::remove(file);
  // 2400 mono frames go to both channels, giving 4800 samples. 0.5 is exact in a float, so an
  // equality count works as long as nothing scales the clip on its way.
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0.5f), 2 * 2400) << "the clip reached the device once";
}

}  // namespace
}  // namespace engine
