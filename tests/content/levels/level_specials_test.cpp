// Every special seed a level's record asks for is on the fruit in every layout the game can
// draw. The fruits seed their layouts from the clock's second (60 layouts a level), the
// blackberry from the running time (sampled here at whole seconds); the placement rules may
// drop a special on a ring too crowded to give it room, so the content has to leave it some.

#include "content/levels/level_catalog.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "level/level.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <sstream>
#include <string>

namespace {

using Kind = Level::FruitType;
using Type = Seed::SeedType;

int Sum(const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The specials the record asks for, by seed type.
std::map<Type, int> Wanted(const content::LevelRecord& r) {
  const bool lists = !r.seedsOnRadiuses.empty();
  std::map<Type, int> wanted{{Type::Bomb, lists ? Sum(r.bombsOnRadiuses) : r.bombsAmount},
                             {Type::Laser, lists ? Sum(r.laserSeedsOnRadiuses) : r.laserSeedsAmount},
                             {Type::Color, lists ? Sum(r.colorSeedsOnRadiuses) : r.colorSeedsAmount}};
  switch (r.gameplayChangingSeedType) {
    case Level::GCST_UFO:
      wanted[Type::UFO] = 1;
      break;
    case Level::GCST_Freeze:
      wanted[Type::Freeze] = 1;
      break;
    case Level::GCST_Fire:
      wanted[Type::Fire] = 1;
      break;
    case Level::GCST_None:
      break;
  }
  return wanted;
}

// The blackberry's layouts follow the running time, not the clock: it is sampled at this many
// whole seconds of it, as many as the clock gives the other fruits.
constexpr int kLayouts = 60;

const char* Name(Type t) {
  switch (t) {
    case Type::Bomb:
      return "bomb";
    case Type::Laser:
      return "laser";
    case Type::Color:
      return "colour";
    case Type::UFO:
      return "UFO";
    case Type::Freeze:
      return "freeze";
    case Type::Fire:
      return "fire";
    default:
      return "seed";
  }
}

// One block of 20 levels a case, so the blocks run side by side.
class LevelSpecials : public ::testing::TestWithParam<int> {};

TEST_P(LevelSpecials, EveryLayoutHoldsEverySpecialTheLevelAsksFor) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  ASSERT_TRUE(resources.errors().empty()) << resources.errors().front();
  engine::FixedClock clock(0);
  engine::ScopedClock scopedClock(clock);
  engine::EngineOptions options;
  options.fixedDeltaTime = options.maxDeltaTime = 1;  // the running time moves a second a layout
  engine::Engine engine(options);
  RegisterGameContent(engine);
  const content::LevelCatalog& catalog = resources.levels();
  int layouts = 0;
  for (int i = 20 * GetParam(); i < 20 * GetParam() + 20; ++i) {
    const content::LevelRecord& r = *catalog.Find(i);
    const std::map<Type, int> wanted = Wanted(r);
    if (std::all_of(wanted.begin(), wanted.end(), [](const auto& w) { return w.second == 0; })) continue;
    std::ostringstream missing;
    int shortLayouts = 0;
    for (int second = 0; second < kLayouts; ++second) {
      clock.Set(1767225600 + second);  // a whole minute: the second of the minute is `second`
      engine::GameObject* copy = engine::Instantiate(LevelTemplateName(i), nullptr);
      ASSERT_NE(copy, nullptr);
      std::map<Type, int> found;
      for (const auto& s : copy->GetComponent<Level>()->GetAllSeeds()) {
        if (s) ++found[s->seedType];
      }
      bool whole = true;
      for (const auto& [type, count] : wanted) {
        if (found[type] == count) continue;
        whole = false;
        missing << " s" << second << ":" << Name(type) << " " << found[type] << "/" << count;
      }
      shortLayouts += whole ? 0 : 1;
      ++layouts;
      engine::Destroy(copy);
      engine.Step();
    }
    EXPECT_EQ(shortLayouts, 0) << "level " << i << " ("
                               << content::kFruitKindNames[static_cast<size_t>(r.fruitType)]
                               << ") lays out fewer specials than asked in " << shortLayouts << " of "
                               << kLayouts << " layouts:" << missing.str();
  }
  EXPECT_GT(layouts, kLayouts * 10) << "most levels of a block carry specials";
}

INSTANTIATE_TEST_SUITE_P(Blocks, LevelSpecials, ::testing::Range(0, 13),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "levels_" + std::to_string(20 * p.param);
                         });

}  // namespace
