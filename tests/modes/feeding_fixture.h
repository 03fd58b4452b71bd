#pragma once
// Runs the real "Feeding" scene headless at 1/64 s frames with the real physics. A test may
// replace the level table and the grain kinds before the scene starts, and aim and fire the
// cannon inside a frame as the fire button would.

#include "tests/support/in_frame.h"

#include "content/scenes/feeding_scene.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "modes/chick.h"
#include "modes/feeding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FeedingTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 64;

  // `dataPath`: the data folder for the files the scene writes (none by default).
  explicit FeedingTest(std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory(),
                       std::string dataPath = {})
      : prefs_(std::move(store)),
        engine_(Options(std::move(dataPath))),
        audio_(engine_, /*silent=*/true,
               [this](std::string_view name) { return resources_.sounds().Get(name); }) {
    RegisterGameContent(engine_);
  }

  static engine::EngineOptions Options(std::string dataPath) {
    engine::EngineOptions o;
    o.dataPath = std::move(dataPath);
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = 0.1;
    return o;
  }

  enum class Grains { Mixed, Plain, Worms };

  // Loads the scene and runs its first frame; `levels` (when given) replaces the table.
  Feeding& Enter(std::vector<FeedLevel> levels = {}, Grains grains = Grains::Plain) {
    engine_.LoadSceneNow(kFeedingSceneName);
    Feeding* f = Feeding::Instance();
    EXPECT_NE(f, nullptr);
    if (!levels.empty()) f->levels = std::move(levels);
    if (grains == Grains::Plain) f->wormPrefab = f->bulletPrefab;
    if (grains == Grains::Worms) f->bulletPrefab = f->wormPrefab;
    engine_.Step();
    return *f;
  }

  // Runs frames until `done` holds; false if it never did within `maxSeconds`.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 5) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
      if (done()) return true;
      engine_.Step();
    }
    return done();
  }

  void WaitUntilPlaying(Feeding& f) {
    ASSERT_TRUE(StepUntil([&] { return !f.IsPaused(); })) << "chicks never came";
  }

  // Turns the cannon toward a world point and fires, inside a frame.
  void FireAt(Feeding& f, engine::Vector3 point) {
    InFrame([&f, point] {
      f.canonHolder->transform().SetRotation(std::atan2(point.y, point.x) * engine::kRad2Deg);
      f.Shoot();
    });
  }

  // Where a grain must go to land on a chick's perch top.
  static engine::Vector3 ChickTarget(const Chick& chick) {
    return chick.transform().TransformPoint({0, 0.3f, 0});
  }

  void InFrame(std::function<void()> fn) { test_support::InFrame(engine_, std::move(fn)); }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_;
  engine::AudioSystem audio_;
};
