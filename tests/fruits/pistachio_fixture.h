#pragma once
// Builds pistachio levels from a record on a bare engine (no level scene): the layout is
// fixed by the clock's second, frames are 0.125 s, and the game's templates are registered.

#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/scene1_corn.h"
#include "content/scenes/scene1_pistachio.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "fruits/pistachio.h"
#include "fruits/pistachio_seed.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

class PistachioTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  PistachioTest() : engine_(Options()) { RegisterGameContent(engine_); }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // A ring of `seeds` good nuts turning at `speed` degrees per second (one turn 10 s at 36).
  static content::LevelRecord Ring(int seeds, float speed = 36) {
    content::LevelRecord r;
    r.fruitType = Level::FruitType::Pistachio;
    r.seedsAmount = seeds;
    r.radius = 1.6f;
    r.speed = speed;
    r.tutorialType = TT_GoodAndBad;  // no worms unless a test asks for them
    return r;
  }

  Pistachio& Build(const content::LevelRecord& record, int second = 0) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    engine::GameObject* o = BuildPistachioLevel(record, nullptr);
    return *o->GetComponent<Pistachio>();
  }

  static PistachioSeed& Nut(Level& fruit, size_t i) {
    return *dynamic_cast<PistachioSeed*>(fruit.seeds.at(i).get());
  }

  // Gives the nuts these kinds (all whole) and recounts, as if the ring had been laid out so.
  static void Arrange(Level& fruit, const std::vector<Seed::SeedType>& types) {
    fruit.badSeeds.clear();
    fruit.goodSeedCounter = 0;
    for (size_t i = 0; i < types.size(); ++i) {
      Seed& s = *fruit.seeds.at(i);
      s.seedState = Seed::SeedState::Default;
      s.InitType(types[i]);
      if (types[i] == Seed::SeedType::Bad) fruit.badSeeds.push_back(&s);
      if (types[i] == Seed::SeedType::Good) ++fruit.goodSeedCounter;
    }
    fruit.goodSeedsOnStart = fruit.goodSeedCounter;
  }

  int CountObjects(std::string_view name) const {
    int n = 0;
    for (const auto& o : engine_.objects()) n += !o->isDestroying() && o->name() == name;
    return n;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
};
