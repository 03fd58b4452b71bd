#pragma once
// Builds garnet levels from a record on a bare engine (no level scene): the layout is fixed
// by the clock's second, frames are 0.125 s, and the game's templates are registered.

#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/scene1_garnet.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "fruits/garnet.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

class GarnetTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  GarnetTest() : engine_(Options()) { RegisterGameContent(engine_); }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // Plain rings of good seeds with these counts, outermost first, that do not turn.
  static content::LevelRecord Rings(std::vector<int32_t> counts) {
    content::LevelRecord r;
    r.fruitType = Level::FruitType::Garnet;
    r.seedsAmount = counts.empty() ? 0 : counts[0];
    r.radius = 2;
    r.radiusShift = 0.5f;
    const std::vector<int32_t> none(counts.size(), 0);
    r.seedsOnRadiuses = std::move(counts);
    r.badSeedsOnRadiuses = r.bombsOnRadiuses = r.laserSeedsOnRadiuses = r.colorSeedsOnRadiuses = none;
    return r;
  }

  // The garnet of `record`, laid out with the wall clock at second `second` of a minute.
  Garnet& Build(const content::LevelRecord& record, int second = 0) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    engine::GameObject* o = BuildGarnetLevel(record, nullptr);
    return *o->GetComponent<Garnet>();
  }

  // Gives the seeds these types (all whole) and recounts every ring, as if laid out so.
  static void Arrange(Garnet& g, const std::vector<Seed::SeedType>& types) {
    g.badSeeds.clear();
    g.goodSeedCounter = 0;
    g.goodSeedsOnRadiuses.assign(g.seedsOnRadiuses.size(), 0);
    for (size_t i = 0; i < types.size(); ++i) {
      Seed& s = *g.seeds.at(i);
      s.seedState = Seed::SeedState::Default;
      s.InitType(types[i]);
      if (types[i] == Seed::SeedType::Bad) g.badSeeds.push_back(&s);
      if (types[i] == Seed::SeedType::Good) {
        ++g.goodSeedCounter;
        ++g.goodSeedsOnRadiuses[static_cast<size_t>(g.RingOf(static_cast<int32_t>(i)))];
      }
    }
    g.goodSeedsOnStart = g.goodSeedCounter;
  }

  // A fruit with these rings whose seeds are good except the given kinds at the given indices.
  Garnet& BuildArranged(std::vector<int32_t> counts, std::vector<std::pair<int, Seed::SeedType>> kinds) {
    Garnet& g = Build(Rings(counts));
    std::vector<Seed::SeedType> types(g.seeds.size(), Seed::SeedType::Good);
    for (auto [i, kind] : kinds) types.at(static_cast<size_t>(i)) = kind;
    Arrange(g, types);
    return g;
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
