#pragma once
// The bare engine the fruits' table tests run on (no level scene): frames are 0.125 s, the
// game's templates are registered and the settings store is fresh. Fruits are built from a
// level record with the wall clock fixed at a chosen second, which fixes layouts seeded from it.

#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "level/level.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A parameterised case's test name: its `name` with spaces and dashes made underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  std::string name = param.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// A ring's bad list starts with the flanking entries, in order; every bad seed drawn after
// them is new to the list and not at an index `taken` refuses.
inline void ExpectFlanksThenDrawnBad(const std::vector<int32_t>& flanks, const std::vector<int32_t>& bad,
                                     const std::function<bool(int32_t)>& taken) {
  ASSERT_GE(bad.size(), flanks.size());
  EXPECT_TRUE(std::equal(flanks.begin(), flanks.end(), bad.begin()));
  for (size_t i = flanks.size(); i < bad.size(); ++i) {
    const int32_t k = bad[i];
    EXPECT_FALSE(taken(k)) << "drawn bad seed " << k;
    EXPECT_EQ(std::count(bad.begin(), bad.begin() + static_cast<std::ptrdiff_t>(i), k), 0);
  }
}

class FruitTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  FruitTest() : engine_(Options()) { RegisterGameContent(engine_); }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // A record of a fruit in layers (rings or rows) of plain good seeds with these counts,
  // outermost first; seedsAmount is the outermost layer's.
  static content::LevelRecord Layers(Level::FruitType kind, std::vector<int32_t> counts) {
    content::LevelRecord r;
    r.fruitType = kind;
    r.seedsAmount = counts.empty() ? 0 : counts[0];
    const std::vector<int32_t> none(counts.size(), 0);
    r.seedsOnRadiuses = std::move(counts);
    r.badSeedsOnRadiuses = r.bombsOnRadiuses = r.laserSeedsOnRadiuses = r.colorSeedsOnRadiuses = none;
    return r;
  }

  using Builder = engine::GameObject* (*)(const content::LevelRecord&, engine::Transform*);

  // The `Fruit` of the level object `build` makes from `record`, laid out with the wall clock
  // at second `second` of a minute.
  template <class Fruit>
  static Fruit& BuildFruit(Builder build, const content::LevelRecord& record, int second) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    engine::GameObject* o = build(record, nullptr);
    return *o->GetComponent<Fruit>();
  }

  // Gives the seeds these types (all whole) and recounts, as if the fruit had been laid out
  // so: bad seeds go to badSeeds, good ones (and regrowing ones, if `regrowingCount`) are
  // counted, and `counted` (if given) runs with the index of each counted seed.
  static void Arrange(Level& fruit, const std::vector<Seed::SeedType>& types, bool regrowingCount = false,
                      const std::function<void(size_t)>& counted = nullptr) {
    fruit.badSeeds.clear();
    fruit.goodSeedCounter = 0;
    for (size_t i = 0; i < types.size(); ++i) {
      Seed& s = *fruit.seeds.at(i);
      s.seedState = Seed::SeedState::Default;
      s.InitType(types[i]);
      if (types[i] == Seed::SeedType::Bad) fruit.badSeeds.push_back(&s);
      if (types[i] == Seed::SeedType::Good || (regrowingCount && types[i] == Seed::SeedType::Respawn)) {
        ++fruit.goodSeedCounter;
        if (counted) counted(i);
      }
    }
    fruit.goodSeedsOnStart = fruit.goodSeedCounter;
  }

  // Live objects of this name.
  int CountObjects(std::string_view name) const {
    int n = 0;
    for (const auto& o : engine_.objects()) n += !o->isDestroying() && o->name() == name;
    return n;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
};
