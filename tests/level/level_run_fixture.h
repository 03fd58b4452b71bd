#pragma once
// Runs "Scene1" headless at 0.125 s frames (exact in binary, so timers land on their
// thresholds) with the test fruit at every level index.

#include "test_ring.h"
#include "tests/support/in_frame.h"

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "menus/skin_manager.h"

#include <gtest/gtest.h>

#include <functional>

class LevelRunTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  LevelRunTest() : LevelRunTest(Options()) {}
  explicit LevelRunTest(const engine::EngineOptions& options)
      : engine_(options), audio_(engine_, /*silent=*/true, [this](std::string_view name) {
          return resources_.sounds().Get(name);
        }) {
    RegisterGameContent(engine_);
    RegisterTestRing(engine_);
    TestRing::config = {};
  }
  ~LevelRunTest() override { TestRing::config = {}; }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // Loads the level scene with the test fruit at every index and runs its first frame.
  Gameplay& EnterScene() {
    engine_.LoadSceneNow("Scene1");
    Gameplay* g = Gameplay::Instance();
    EXPECT_NE(g, nullptr);
    g->levels.assign(Gameplay::levelsCount, "TestRing");
    engine_.Step();
    return *g;
  }

  // Enters the scene, presses play and runs until the bird has landed.
  Gameplay& StartLevel(const TestRingConfig& config) {
    TestRing::config = config;
    Gameplay& g = EnterScene();
    g.Play();
    for (int i = 0; i < 40 && g.IsPaused(); ++i) engine_.Step();
    EXPECT_FALSE(g.IsPaused()) << "the bird never landed";
    return g;
  }

  Level& CurrentLevel() { return *Gameplay::Instance()->GetCurrentLevel(); }
  Seed& SeedAt(size_t i) { return *CurrentLevel().GetAllSeeds().at(i); }

  // One frame with the Space key going down.
  void Peck() {
    engine_.input().QueueKeyDown(engine::Key::Space);
    engine_.Step();
    engine_.input().QueueKeyUp(engine::Key::Space);
  }
  void Frames(int n) { engine_.RunFrames(n); }
  // Where the pause button's centre is on screen, in pixels.
  engine::Vector2 PauseButtonCentre() {
    return Gameplay::Instance()
        ->pauseButton->GetComponent<engine::ui::RectTransform>()
        ->screenRect()
        .center();
  }

  // Wears the first skin that carries `weapon`.
  void WearWeapon(WeaponType weapon) {
    SkinManager* skins = SkinManager::GetInstance();
    ASSERT_NE(skins, nullptr);
    for (int32_t id = 0; id < SkinManager::skinsCount; ++id) {
      if (skins->GetWeaponType(id) == weapon) {
        skins->SetCurrentSkin(id);
        return;
      }
    }
    FAIL() << "no skin carries weapon " << weapon;
  }

  // Runs `fn` inside the next frame's updates, as a button or the game would call it, and
  // finishes that frame.
  void InFrame(std::function<void()> fn) { test_support::InFrame(engine_, std::move(fn)); }

 protected:
  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
  engine::AudioSystem audio_;
};
