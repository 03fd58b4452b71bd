/*
 * Checks that AudioSource components start, end and stop their sounds through a silent AudioSystem
 * as the engine runs frames. The system gets its clips by name from Beep, and a fixed frame time
 * makes the results independent of the machine's speed. The engine is created before the audio
 * system and the game objects.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Null stands for a clip that can't be found, which the "missing" case below relies on.
std::shared_ptr<const AudioClip> Beep(std::string_view name) {
  if (name != "beep") return nullptr;
  return AudioClip::Make("beep", 1, std::vector<float>(kAudioSampleRate / 10, 0.25f));  // 0.1 s
}

EngineOptions Fixed() {
  EngineOptions o;
  o.fixedDeltaTime = 1.0 / 60;
  return o;
}

TEST(AudioSource, OneShotEndsOnTimeAndLoopKeepsPlaying) {
  Engine engine(Fixed());
  AudioSystem audio(engine, /*silent=*/true, Beep);
  auto* once = GameObject::Create("once")->AddComponent<AudioSource>([](AudioSource& s) { s.clip = "beep"; });
  auto* looped = GameObject::Create("loop")->AddComponent<AudioSource>([](AudioSource& s) {
    s.clip = "beep";
    s.loop = true;
    s.group = "Music";
  });
  once->Play();
  looped->Play();
  // Three frames are 0.05 s, half the clip; the ten after them bring the total to about 0.22 s.
  engine.RunFrames(3);
  EXPECT_TRUE(once->isPlaying());
  engine.RunFrames(10);  // well past 0.1 s
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  looped->gameObject()->SetActive(false);  // a disabled source stops
  engine.RunFrames(1);
  EXPECT_FALSE(looped->isPlaying());
}

TEST(AudioSource, WithoutAudioOrClipItCountsPlaysAndStaysQuiet) {
  Engine engine(Fixed());
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>([](AudioSource& a) { a.clip = "beep"; });
  s->Play();
  s->PlayOneShot();
  // Plays are counted when asked for, even with no audio system to sound them.
  EXPECT_EQ(s->playCount(), 2);
  EXPECT_FALSE(s->isPlaying());
  AudioSystem audio(engine, true, Beep);
  s->clip = "missing";
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->playCount(), 3);
}

}  // namespace
}  // namespace engine
