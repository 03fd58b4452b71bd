// The 260 level records: all load and fit their fruit kind, bad records are refused with
// the level and field named, and the templates build what the records say.

#include "content/levels/level_catalog.h"

#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "frame/staged_instance.h"
#include "level/gameplay.h"
#include "level/level.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using content::LevelCatalog;
using content::LevelRecord;
using Kind = Level::FruitType;

// The block of 20 levels each kind fills, in the order the game introduces them.
constexpr Kind kBlocks[13] = {Kind::Corn,       Kind::Raspberry, Kind::Garnet,  Kind::Cherry,     Kind::Pea,
                              Kind::Watermelon, Kind::Pistachio, Kind::Rotator, Kind::Blackberry, Kind::Apple,
                              Kind::Hazelnut,   Kind::Almond,    Kind::Durian};

// These kinds give one radius and flat seed totals, so one shared check fits them all. Garnet,
// Hazelnut and Watermelon list their seeds ring by ring and Pea lists pods, so the switch below
// checks those by their own fields.
bool IsRingKind(Kind k) {
  return k == Kind::Corn || k == Kind::Raspberry || k == Kind::Rotator || k == Kind::Pistachio ||
         k == Kind::Almond || k == Kind::Durian || k == Kind::Apple || k == Kind::Cherry ||
         k == Kind::Blackberry;
}

// Walks the catalogue by index and checks first what every kind shares, then what the kind alone
// needs. EXPECT lets the walk go on to the next level, while ASSERT ends the whole test where a
// later line would use a null record or an empty list.
TEST(LevelCatalog, EveryRecordLoadsAndFitsItsKind) {
  LevelCatalog catalog;
  ASSERT_TRUE(catalog.LoadDirectory(LevelCatalog::DefaultDirectory()))
      << (catalog.Errors().empty() ? "" : catalog.Errors().front());
  int fog = 0, changing = 0, insects = 0;
  for (int i = 0; i < content::kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const LevelRecord* r = catalog.Find(i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->index, i);
    // Whole-number division picks the block: level 45 gives 45 / 20 = 2, so it must be a Garnet.
    EXPECT_EQ(r->fruitType, kBlocks[i / 20]);
    // Three stars ask for the quicker win, and equal times fail too.
    EXPECT_LT(r->timeFor3Stars, r->timeFor2Stars);
    EXPECT_GT(r->seedsWidth, 0);
    if (IsRingKind(r->fruitType)) {
      EXPECT_GT(r->radius, 0);
      // The specials are counted within seedsAmount, not on top of it: 12 seeds with 2 bad and 1
      // bomb leave 9 others.
      EXPECT_LE(r->badSeedsAmount + r->bombsAmount + r->laserSeedsAmount + r->colorSeedsAmount,
                r->seedsAmount);
    }
    switch (r->fruitType) {
      case Kind::Durian:
        EXPECT_GE(r->detonatorsOnStart, 1);
        EXPECT_LE(r->detonatorsOnStart, 24);
        // A durian must also have one of the apple's seed counts, so it runs on into the next
        // case; the period check there is held back for apples.
        [[fallthrough]];
      case Kind::Apple:
        EXPECT_TRUE(r->seedsAmount == 15 || r->seedsAmount == 18 || r->seedsAmount == 20 ||
                    r->seedsAmount == 24);
        if (r->fruitType == Kind::Apple) {
          EXPECT_GT(r->period, 0);
        }
        break;
      case Kind::Garnet:
      case Kind::Hazelnut:
      case Kind::Watermelon:
        // Must stop here on an empty list: the size is unsigned, so size() - 1 in the radius check
        // below would wrap round to a huge number.
        ASSERT_FALSE(r->seedsOnRadiuses.empty());
        // The lists are parallel, entry n of each describing ring n, so they must all be equally
        // long.
        EXPECT_EQ(r->badSeedsOnRadiuses.size(), r->seedsOnRadiuses.size());
        EXPECT_EQ(r->bombsOnRadiuses.size(), r->seedsOnRadiuses.size());
        EXPECT_EQ(r->laserSeedsOnRadiuses.size(), r->seedsOnRadiuses.size());
        EXPECT_EQ(r->colorSeedsOnRadiuses.size(), r->seedsOnRadiuses.size());
        if (r->fruitType == Kind::Watermelon) {
          EXPECT_GE(r->goodSeedsColors.size(), 2u);
          EXPECT_GE(r->badSeedsColors.size(), 2u);
          EXPECT_EQ(r->gameplayChangingSeedType, Level::GCST_None);
        } else {
          // The innermost ring must keep a positive radius. Each ring after the first lies one
          // radiusShift further in: radius 1.6 with a shift of 0.35 and two rings leaves 1.6 -
          // 0.35 = 1.25.
          EXPECT_GT(r->radius - static_cast<float>(r->seedsOnRadiuses.size() - 1) * r->radiusShift, 0);
        }
        break;
      case Kind::Pea:
        ASSERT_FALSE(r->pods.empty());
        // Leaves at least one seed for each pod.
        EXPECT_GE(static_cast<size_t>(r->seedsAmount), r->pods.size());
        EXPECT_GE(r->henSpeed, 0);
        break;
      case Kind::Rotator:
        EXPECT_GE(r->goodColors.size(), 3u);
        EXPECT_GE(r->badColors.size(), 3u);
        EXPECT_GT(r->rotationSpeedStep, 0);
        EXPECT_EQ(r->laserSeedsAmount, 0) << "a sector seed has no laser picture";
        break;
      case Kind::Pistachio:
        // The sign is free, so it may turn either way, but it may not stand still.
        EXPECT_NE(r->speed, 0);
        break;
      default:
        break;
    }
    // Each condition adds 0 or 1, which makes these tallies over the whole catalogue, compared
    // after the loop.
    fog += r->hasFog;
    changing += r->gameplayChangingSeedType != Level::GCST_None;
    insects += r->insectPresent;
  }
  // The first levels teach one thing each.
  EXPECT_EQ(catalog.Find(0)->tutorialType, TT_GoodAndBad);
  EXPECT_EQ(catalog.Find(1)->tutorialType, TT_None) << "worms come out only on levels without a tutorial";
  EXPECT_GT(catalog.Find(1)->badSeedsAmount, 0);
  EXPECT_EQ(catalog.Find(2)->tutorialType, TT_Bomb);
  EXPECT_GT(catalog.Find(2)->bombsAmount, 0);
  EXPECT_TRUE(catalog.Find(3)->insectPresent) << "the insect's hint arrow shows on level 3";
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(catalog.Find(i)->hasFog);
  // Thirteen is one for each block of 20, but the tallies are totals: a block may have none if
  // others have more.
  EXPECT_GE(fog, 13);
  EXPECT_GE(changing, 13);
  EXPECT_GE(insects, 13);
}

struct BadRecordCase {
  const char* name;
  const char* change;  // JSON merged into a valid corn record of level 5
  const char* expected;
};

class LevelCatalogRefuses : public ::testing::TestWithParam<BadRecordCase> {};

// Each case changes one valid record, loads it alone and expects three things: the catalogue is no
// longer ok, level 5 cannot be found, and some error holds the expected text.
TEST_P(LevelCatalogRefuses, NamingLevelAndField) {
  // This record has to stay valid by itself, or a case could fail for a reason other than its
  // change. Cases also inherit its values: durian_wedges is refused for the 12 seeds given here.
  nlohmann::json record = nlohmann::json::parse(R"({"index": 5, "fruitType": "Corn", "seedsAmount": 12,
      "badSeedsAmount": 2, "bombsAmount": 1, "radius": 1.6, "speed": 20, "henSpeed": -30, "insectPresent": false,
      "seedsWidth": 1.1, "tutorialType": "TT_None", "timeFor2Stars": 20, "timeFor3Stars": 10,
      "turnsToRespawn": 1.8, "hasFog": false, "gameplayChangingSeedType": "GCST_None",
      "laserSeedsAmount": 0, "colorSeedsAmount": 0})");
  const nlohmann::json change = nlohmann::json::parse(GetParam().change);
  for (auto it = change.begin(); it != change.end(); ++it) {
    // A null takes the field out instead of storing a JSON null, which is how a case makes a field
    // missing. Erasing a key the record lacks does nothing.
    if (it->is_null()) {
      record.erase(it.key());
    } else {
      record[it.key()] = *it;
    }
  }
  LevelCatalog catalog;
  catalog.LoadText(nlohmann::json{{"levels", {record}}}.dump(), "test.json");
  ASSERT_FALSE(catalog.ok());
  EXPECT_EQ(catalog.Find(5), nullptr);
  bool named = false;
  // One change may raise several errors, so the expected text may be part of any of them, in any
  // position.
  for (const std::string& e : catalog.Errors())
    named = named || e.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(named) << "got: " << catalog.Errors().front();
}

// Each case should break just the rule it names. For "crowded", 12 bad seeds and the record's 1
// bomb make 13 against 12 seeds; "durian_detonators" sets 15 seeds, an accepted count, so that its
// 25 detonators are what is refused.
const BadRecordCase kBadRecords[] = {
    {"missing", R"({"radius": null})", "level 5, field \"radius\": missing"},
    {"wrong_type", R"({"hasFog": 1})", "level 5, field \"hasFog\": must be true or false"},
    {"out_of_range", R"({"seedsAmount": 0})", "level 5, field \"seedsAmount\": must be from 1 to 200"},
    {"not_finite_word", R"({"speed": "fast"})", "level 5, field \"speed\": must be a number"},
    {"unknown_enum", R"({"tutorialType": "TT_Laser"})", "level 5, field \"tutorialType\": must be one of"},
    {"star_order", R"({"timeFor3Stars": 25})", "level 5, field \"timeFor3Stars\": must be shorter"},
    {"typo", R"({"bombAmount": 1})", "level 5, field \"bombAmount\": is not a field of a Corn level"},
    {"other_kinds_field", R"({"period": 4})", "field \"period\": is not a field of a Corn level"},
    {"crowded", R"({"badSeedsAmount": 12})", "outnumber seedsAmount"},
    {"durian_wedges", R"({"fruitType": "Durian", "detonatorsOnStart": 3})", "must be 15, 18, 20 or 24"},
    {"durian_detonators", R"({"fruitType": "Durian", "seedsAmount": 15, "detonatorsOnStart": 25})",
     "field \"detonatorsOnStart\": must be from 1 to 24"},
    {"ring_lists", R"({"fruitType": "Garnet", "laserSeedsAmount": [0, 0], "colorSeedsAmount": [0],
       "seedsOnRadiuses": [12, 10], "badSeedsOnRadiuses": [2], "bombsOnRadiuses": [1, 0], "radiusShift": 0.35})",
     "field \"badSeedsOnRadiuses\": must have one entry per ring"},
    {"rotator_colours",
     R"({"fruitType": "Rotator", "topSpeed": 20, "timeToStop": null, "rotationSpeedStep": 5,
       "layerDepth": 0.4, "goodColors": ["#00ff00", "#00ee00"], "badColors": ["#000000", "#111111", "#222222"]})",
     "field \"goodColors\": must be a list of at least 3"},
    {"pea_pod", R"({"fruitType": "Pea", "laserSeedsAmount": null, "colorSeedsAmount": null, "radius": 0,
       "henSpeed": 1, "pods": [[[0, 1]]], "peaSpeed": 0.5})",
     "field \"pods\": pod 0 must have at least two"},
};

INSTANTIATE_TEST_SUITE_P(Records, LevelCatalogRefuses, ::testing::ValuesIn(kBadRecords),
                         [](const ::testing::TestParamInfo<BadRecordCase>& param) {
                           // GoogleTest takes this as the end of the test's name, so it must be
                           // unique in the table and hold only letters, digits and underscores.
                           return param.param.name;
                         });

// Errors pile up in the order of the calls, and Finish, called last, adds one for each level
// nobody described: 2 + 260 = 262 here, the gaps running from level 0 at e[2] to level 259 at the
// end.
TEST(LevelCatalog, RefusesBrokenFilesAndReportsEveryGap) {
  LevelCatalog catalog;
  catalog.LoadText("{\"levels\": [", "broken.json");
  catalog.LoadText(R"({"levels": [{"index": 300}]})", "far.json");
  catalog.Finish();
  const auto& e = catalog.Errors();
  ASSERT_EQ(e.size(), 2u + content::kLevelCount);
  EXPECT_EQ(e[0], "broken.json: not valid JSON");
  EXPECT_NE(e[1].find("far.json: a record without a level \"index\""), std::string::npos);
  EXPECT_EQ(e[2], "level 0 is described by no file");
  EXPECT_EQ(e.back(), "level 259 is described by no file");
}

TEST(LevelCatalog, RefusesALevelDescribedTwice) {
  LevelCatalog catalog;
  catalog.LoadDirectory(LevelCatalog::DefaultDirectory());
  // The catalogue must start without errors, or the front error below would not come from the
  // copy.
  ASSERT_TRUE(catalog.ok());
  std::ifstream in(LevelCatalog::DefaultDirectory() + "/levels_000-019_corn.json");
  std::stringstream text;
  text << in.rdbuf();
  catalog.LoadText(text.str(), "copy.json");
  EXPECT_FALSE(catalog.ok());
  EXPECT_EQ(catalog.Errors().front(), "copy.json: level 0 is described twice");
  EXPECT_EQ(catalog.Find(0), nullptr) << "neither copy is trusted";
}

// Each template builds a level of its record's kind with the record's values.
TEST(LevelTemplates, BuildWhatTheRecordsSay) {
  engine::ScopedPrefs prefs;
  // Declared before the engine so that it is destroyed after it: the engine's objects point into
  // the resources.
  GameResources resources;
  ASSERT_TRUE(resources.errors().empty()) << resources.errors().front();
  engine::Engine engine;
  RegisterGameContent(engine);
  const LevelCatalog& catalog = resources.levels();
  for (int i = 0; i < content::kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const LevelRecord& r = *catalog.Find(i);
    // Made anew for each level, so one level's copy is not kept for the next.
    StagedInstance staged;
    engine::GameObject* copy = staged.Make(LevelTemplateName(i));
    ASSERT_NE(copy, nullptr);
    Level* level = copy->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetFruitType(), r.fruitType);
    EXPECT_EQ(level->HasFog(), r.hasFog);
    EXPECT_EQ(level->seedsAmount, r.seedsAmount);
    EXPECT_EQ(level->GetTutorialType(), r.tutorialType);
    EXPECT_FLOAT_EQ(level->GetTimeFor3Stars(), r.timeFor3Stars);
    EXPECT_EQ(level->gameplayChangingSeedType, r.gameplayChangingSeedType);
  }
}

}  // namespace

// Every level, once woken, lays out a fruit with seeds and good ones among them: a level
// whose fruit laid out nothing could never be won, and its run would never end.
TEST(LevelTemplates, EveryLevelBuildsAFruitWithSeeds) {
  // Unlike the test above, this one instantiates each template directly and looks at the seeds
  // laid out, not at the record's values.
  engine::ScopedPrefs prefs;
  GameResources resources;
  ASSERT_TRUE(resources.errors().empty()) << resources.errors().front();
  engine::Engine engine;
  RegisterGameContent(engine);
  for (int i = 0; i < content::kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    engine::GameObject* copy = engine::Instantiate(LevelTemplateName(i), nullptr);
    ASSERT_NE(copy, nullptr);
    Level* level = copy->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->GetAllSeeds().empty());
    // Not implied by the check above: a fruit of nothing but bad seeds has seeds, yet none to win
    // with.
    EXPECT_GT(level->GoodSeedsOnStart(), 0);
    engine::Destroy(copy);
    // A destroyed object can still be among the engine's objects, marked as destroying, so a frame
    // runs before the next level is made.
    engine.Step();
  }
}
