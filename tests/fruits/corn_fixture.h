#pragma once
// Builds corn levels from a record on a bare engine (no level scene): the layout is fixed
// by the clock's second, frames are 0.125 s, and the game's templates are registered.

#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/scene1_corn.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "fruits/corn.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <vector>

class CornTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  CornTest() : engine_(Options()) { RegisterGameContent(engine_); }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // A plain ring of `seeds` good seeds that does not turn.
  static content::LevelRecord Ring(int seeds) {
    content::LevelRecord r;
    r.seedsAmount = seeds;
    r.radius = 1.5f;
    return r;
  }

  // The corn of `record`, laid out with the wall clock at second `second` of a minute.
  Corn& Build(const content::LevelRecord& record, int second = 0) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    engine::GameObject* o = BuildCornLevel(record, nullptr);
    return *o->GetComponent<Corn>();
  }

  // Gives the seeds these types (all whole) and recounts, as if the ring had been laid out so.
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

  // A still ring of `seeds` good seeds whose seed 0 is of kind `first`.
  Corn& RingStartingWith(int seeds, Seed::SeedType first) {
    Corn& corn = Build(Ring(seeds));
    std::vector<Seed::SeedType> types(static_cast<size_t>(seeds), Seed::SeedType::Good);
    types[0] = first;
    Arrange(corn, types);
    return corn;
  }

  int CountObjects(std::string_view name) const {
    int n = 0;
    for (const auto& o : engine_.objects()) {
      if (!o->isDestroying() && o->name() == name) ++n;
    }
    return n;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
};
