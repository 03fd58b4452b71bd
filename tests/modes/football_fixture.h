#pragma once
// Runs the real Football scene headless at 60 frames a second with a seeded generator, and a
// small bot that plays it from what the scene shows.

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/store/prefs.h"
#include "modes/football.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class FootballTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;
  static constexpr int32_t kSeed = 19;

  explicit FootballTest(std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory())
      : prefs_(std::move(store)),
        engine_(Options()),
        audio_(engine_, /*silent=*/true, [this](std::string_view n) { return resources_.sounds().Get(n); }) {
    RegisterGameContent(engine_);
  }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // Loads the scene with the generator seeded and runs its first frame (the first move).
  Football& Enter(int32_t seed = kSeed) {
    engine::Random::InitState(seed);
    engine_.LoadSceneNow("Football");
    engine_.Step();
    Football* f = Football::Instance();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  Football& F() { return *Football::Instance(); }

  // One frame with the key going down, lifted before the next.
  void Press(engine::Key key) {
    engine_.input().QueueKeyDown(key);
    engine_.Step();
    engine_.input().QueueKeyUp(key);
  }
  static engine::Key SideKey(int side) { return side == 0 ? engine::Key::Left : engine::Key::Right; }

  // Steps until the ball, falling, is at or below `height`; the frames it took (-1: never).
  int FramesUntilBallBelow(float height, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      engine_.Step();
      if (F().GetBallVelocity().y < 0 && F().GetBallPosition().y <= height) return i;
    }
    return -1;
  }

  // One frame of a player who kicks about 0.15 s before the ball reaches the kick point and
  // leans against where the ball on the head is heading.
  void BotFrame() {
    Football& f = F();
    // Every task done adds points, so the score tells one task from the next.
    const bool kicked = kickedAt_ == f.GetScore();
    if (f.GetState() == FS_WaitingForKick) {
      const engine::Vector3 at = f.GetBallPosition(), v = f.GetBallVelocity();
      if (!kicked && v.y < 0 && at.y - f.GetTarget().y <= -v.y * 0.15f) {
        kickedAt_ = f.GetScore();
        Press(SideKey(f.GetKickSide()));
        return;
      }
    } else if (f.GetState() == FS_Balance) {
      const float heading = f.GetBalancePosition() + 0.5f * f.GetBalanceVelocity();
      const engine::Key key = heading > 0 ? engine::Key::Left : engine::Key::Right;
      engine_.input().QueueKeyUp(heading > 0 ? engine::Key::Right : engine::Key::Left);
      engine_.input().QueueKeyDown(key);
      engine_.Step();
      return;
    }
    engine_.input().QueueKeyUp(engine::Key::Left);
    engine_.input().QueueKeyUp(engine::Key::Right);
    engine_.Step();
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_;
  engine::AudioSystem audio_;

 private:
  int32_t kickedAt_ = -1;
};
