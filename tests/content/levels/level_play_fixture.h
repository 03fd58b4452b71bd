#pragma once
// The real level scene with every template, on a fixed clock and a fixed frame time: start
// a level as the player would, tap, and ask whether a tap now would be a good one.

#include "tests/support/in_frame.h"

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/store/prefs.h"
#include "fruits/durian.h"
#include "level/final_screen.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/level.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

class LevelPlayTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  LevelPlayTest()
      : clock_(17),
        scopedClock_(clock_),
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

  // Enters the level scene, chooses level `index` and runs until the bird has landed.
  Gameplay& StartLevel(int index) {
    engine_.LoadSceneNow("Scene1");
    Gameplay* g = Gameplay::Instance();
    EXPECT_NE(g, nullptr);
    engine_.Step();
    g->SetLevelNumber(index);
    g->Play();
    // Lesson levels show their tutorial first; it ends by itself within 8.267 s.
    for (int i = 0; i < 200 && g->IsPaused(); ++i) engine_.Step();
    EXPECT_FALSE(g->IsPaused()) << "the bird never landed";
    return *g;
  }

  // A tap, as the space bar gives it, in the next frame.
  void Peck() {
    engine_.input().QueueKeyDown(engine::Key::Space);
    engine_.Step();
    engine_.input().QueueKeyUp(engine::Key::Space);
  }

  // Whether a tap now would be a good one: a whole seed worth eating under the beak, a hull
  // (a peck only cracks it, whatever it holds) or a good insect; never a whole bad seed, a
  // closed shell or a bad insect.
  static bool WorthPecking(Gameplay& g) {
    Level* level = g.GetCurrentLevel();
    Hen* hen = Hen::Instance();
    if (!level || !hen) return false;
    const engine::Vector3 beak = hen->transform().position() + hen->correction;
    if (Insect* insect = level->GetInsect(); insect && insect->HowIsPointIn(beak) < 1)
      return insect->IsGood();
    // On a durian's hull only a button may be pecked: aim well inside its reach.
    if (level->HullPresent()) {
      auto* durian = dynamic_cast<Durian*>(level);
      return durian && durian->DetonatorAt(beak, 4) >= 0;
    }
    Seed* chosen = nullptr;
    float best = level->seedsWidth;
    for (const engine::Ref<Seed>& s : level->GetAllSeeds()) {
      if (!s || s->seedState == Seed::SeedState::Eaten || s->seedState == Seed::SeedState::Respawn) continue;
      if (const float m = s->HowIsPointIn(beak); m < best) {
        best = m;
        chosen = s.get();
      }
    }
    if (!chosen || !chosen->IsOpened()) return false;
    if (chosen->seedState == Seed::SeedState::Hull) return true;
    return chosen->seedType != Seed::SeedType::Bad || chosen->seedState == Seed::SeedState::Worm;
  }

  // Plays level `index` with careful taps until it is won or `maxFrames` have passed;
  // returns the frames it took.
  int PlayCarefully(Gameplay& g, int index, int maxFrames = 4000) {
    int frames = 0;
    while (g.GetStarsOnLevel(index) == 0 && frames < maxFrames) {
      if (!g.IsPaused() && !g.IsTriumphSecond() && WorthPecking(g)) {
        Peck();
      } else {
        engine_.Step();
      }
      ++frames;
    }
    return frames;
  }

  // Runs frames until a whole good seed that `where` accepts (any, without it) has its shell
  // `open`; none if there is none within 20 s.
  Seed* WholeGoodShell(Level& level, bool open, const std::function<bool(const Seed&)>& where = nullptr) {
    for (int frame = 0; frame < 160; ++frame) {
      for (const auto& s : level.GetAllSeeds()) {
        if (s && s->seedType == Seed::SeedType::Good && s->seedState == Seed::SeedState::Default &&
            s->IsOpened() == open && (!where || where(*s)))
          return s.get();
      }
      engine_.Step();
    }
    return nullptr;
  }

  // Wins level `index` with careful taps, checks it unlocks the next one and goes on to it
  // with the end screen's Continue; the next level's run, or none.
  Gameplay* WinAndContinue(int index) {
    Gameplay& g = StartLevel(index);
    PlayCarefully(g, index);
    EXPECT_GE(g.GetStarsOnLevel(index), 1) << "level " << index << " not won";
    EXPECT_EQ(g.GetLastLevelUnlocked(), index + 1);
    Gameplay* next = ContinueAfterWin(g);
    EXPECT_NE(next, nullptr) << "no level started after " << index;
    if (next) {
      EXPECT_EQ(next->GetLevelNumber(), index + 1);
    }
    return next;
  }

  // After a won level: waits for the end screen, presses its Continue and runs until the
  // scene has loaded again and the next level is in play; that level's run, or none.
  Gameplay* ContinueAfterWin(Gameplay& g) {
    for (int i = 0; i < 40 && !g.finalScreen->gameObject()->activeInHierarchy(); ++i) engine_.Step();
    EXPECT_TRUE(g.finalScreen->gameObject()->activeInHierarchy()) << "no end screen";
    if (!g.finalScreen->gameObject()->activeInHierarchy()) return nullptr;
    InFrame([&] { g.finalScreen->Continue(); });
    // The scene loads again and the chosen level starts at once. The new run is told from the
    // old one by its id: it may well be made in the old one's recycled memory.
    const uint64_t oldRun = g.instanceId();
    for (int i = 0; i < 80; ++i) {
      engine_.Step();
      Gameplay* next = Gameplay::Instance();
      if (next && next->instanceId() != oldRun && next->GetCurrentLevel() && !next->IsPaused()) return next;
    }
    return nullptr;
  }

  void InFrame(std::function<void()> fn) { test_support::InFrame(engine_, std::move(fn)); }

  engine::FixedClock clock_;
  engine::ScopedClock scopedClock_;
  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
  engine::AudioSystem audio_;
};
