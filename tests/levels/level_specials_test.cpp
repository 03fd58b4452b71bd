// Every special seed a level's record asks for is on the fruit in every layout the game can
// draw, or in as many as the level README promises. The fruits seed their layouts from the
// clock's second (60 layouts a level), the blackberry from the running time (sampled here at
// whole seconds); the placement rules may drop a special on a crowded ring, so the content has
// to leave it room.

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

// The levels the README names as holding their specials in most layouts only: layouts a level
// may lose a special in. The pistachio's colour seed is counted apart (kPistachioColourLayouts).
const std::map<int, int> kShortLayouts = {{45, 1}, {51, 1}, {55, 1}, {59, 1}};
// The blackberry's layouts follow the running time, so no content fits a fixed set of them:
// it may lose a special in this many of its 60 sampled layouts.
constexpr int kBlackberryShortLayouts = 3;
// The pistachio's bad seeds have no flanks and are drawn last: one may take the colour seed's
// place, which must still show in at least this many of the 60 layouts.
constexpr int kPistachioColourLayouts = 40;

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
    const bool pistachio = r.fruitType == Kind::Pistachio;
    std::ostringstream missing;
    int shortLayouts = 0, colourLayouts = 0;
    for (int second = 0; second < 60; ++second) {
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
        if (pistachio && type == Type::Color) continue;
        whole = false;
        missing << " s" << second << ":" << Name(type) << " " << found[type] << "/" << count;
      }
      shortLayouts += whole ? 0 : 1;
      colourLayouts += found[Type::Color] == wanted.at(Type::Color) ? 1 : 0;
      ++layouts;
      engine::Destroy(copy);
      engine.Step();
    }
    const auto allowed = kShortLayouts.find(i);
    const int allowance = r.fruitType == Kind::Blackberry  ? kBlackberryShortLayouts
                          : allowed == kShortLayouts.end() ? 0
                                                           : allowed->second;
    EXPECT_LE(shortLayouts, allowance)
        << "level " << i << " (" << content::kFruitKindNames[static_cast<size_t>(r.fruitType)]
        << ") lays out fewer specials than asked:" << missing.str();
    if (pistachio && wanted.at(Type::Color) > 0) {
      EXPECT_GE(colourLayouts, kPistachioColourLayouts)
          << "level " << i << ": the colour seed too often lost";
    }
  }
  EXPECT_GT(layouts, 60 * 10) << "most levels of a block carry specials";
}

INSTANTIATE_TEST_SUITE_P(Blocks, LevelSpecials, ::testing::Range(0, 13),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "levels_" + std::to_string(20 * p.param);
                         });

}  // namespace
