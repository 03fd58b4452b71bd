#pragma once
// Builds blackberry levels from a record on a bare engine (no level scene): frames are
// 0.125 s, so the running time that seeds the layout is 0.125 s per step taken before.

#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/scene1_blackberry.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "fruits/black_berry.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

class BlackBerryTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  BlackBerryTest() : engine_(Options()) { RegisterGameContent(engine_); }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // A ring of `seeds` drupelets and nothing else. Ring and bird turn against each other at
  // 90 degrees a second in all, so with one turn to regrow a drupelet is back after 4 s.
  static content::LevelRecord Ring(int seeds) {
    content::LevelRecord r;
    r.fruitType = Level::FruitType::Blackberry;
    r.seedsAmount = seeds;
    r.radius = 1.5f;
    r.speed = 30;
    r.henSpeed = -60;
    r.turnsToRespawn = 1;
    return r;
  }
  static constexpr int kRegrowFrames = 32;  // 4 s

  // The blackberry of `record`, laid out now; the wall clock is set to `second` to show it
  // plays no part.
  BlackBerry& Build(const content::LevelRecord& record, int second = 0) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    engine::GameObject* o = BuildBlackBerryLevel(record, nullptr);
    return *o->GetComponent<BlackBerry>();
  }

  // Gives the seeds these types (all whole) and recounts, as if the ring had been laid out so.
  static void Arrange(BlackBerry& berry, const std::vector<Seed::SeedType>& types) {
    berry.badSeeds.clear();
    berry.goodSeedCounter = 0;
    for (size_t i = 0; i < types.size(); ++i) {
      Seed& s = *berry.seeds.at(i);
      s.seedState = Seed::SeedState::Default;
      s.InitType(types[i]);
      if (types[i] == Seed::SeedType::Bad) berry.badSeeds.push_back(&s);
      if (types[i] == Seed::SeedType::Respawn || types[i] == Seed::SeedType::Good) ++berry.goodSeedCounter;
    }
    berry.goodSeedsOnStart = berry.goodSeedCounter;
  }

  // As the level run does when the bird pecks a drupelet.
  static void BirdEats(BlackBerry& berry, size_t i) {
    berry.seeds.at(i)->WasEaten();
    berry.GoodSeedEaten();
  }

  int CountObjects(std::string_view name) const {
    int n = 0;
    for (const auto& o : engine_.objects()) {
      if (!o->isDestroying() && o->name() == name) ++n;
    }
    return n;
  }

  void Discard(BlackBerry& berry) {
    engine::Destroy(berry.gameObject());
    engine_.Step();
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
};
