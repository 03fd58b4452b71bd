// The feeding mode's rules on their own: the combo, the zones chicks stand in, the grains'
// combo looks, the result screen's bird group and the level table's checks.

#include "content/scenes/feeding_level_table.h"
#include "engine/core/engine.h"
#include "modes/feeding.h"
#include "modes/feeding_bullet.h"
#include "modes/final_screen_infinite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the combo table: the level before a feed, the feed itself, and the level that must
// follow. Angles are in degrees.
struct ComboCase {
  const char* what;
  int32_t current;
  bool hasPrevious;
  // The turn made since the last feed, which the two angles alone can't tell: a path of 360 from 0
  // to 90 still looks like a quarter turn, yet it resets the combo. It stays positive when the
  // feed goes clockwise.
  float path;
  float fed, previous;
  std::vector<float> hungry;
  int32_t expected;
};

// Without a previous feed there is no arc to check, so a level of 3 grows to 4 but 0 stays 0.
// Otherwise the arc runs the shorter way from previous to fed: from -170 to 170 is 20 degrees
// through 180, and a hungry chick at -175 lies 5 degrees along it and breaks the combo.
TEST(FeedingCombo, RuleTable) {
  const ComboCase cases[] = {
      {"first feed of a level starts nothing", 0, false, 0, 90, 0, {}, 0},
      {"first feed of a level carries a running combo on", 3, false, 0, 90, 0, {}, 4},
      {"next chick in order adds one", 0, true, 90, 90, 0, {180}, 1},
      {"a hungry chick strictly between breaks it", 2, true, 90, 90, 0, {45}, 0},
      {"a hungry chick exactly as far does not", 2, true, 90, 90, 0, {90, 200}, 3},
      {"a hungry chick on the other side does not", 2, true, 90, 90, 0, {-45}, 3},
      {"between, going clockwise", 1, true, 90, -90, 0, {-30}, 0},
      {"the shortest way across 180 degrees", 1, true, 60, 170, -170, {-175}, 0},
      {"a full turn since the last feed breaks it", 5, true, 360, 90, 0, {}, 0},
      {"just short of a full turn keeps it", 5, true, 359.5f, 90, 0, {}, 6},
  };
  for (const ComboCase& c : cases) {
    const ComboFeed feed{c.hasPrevious, c.path, c.fed, c.previous, c.hungry};
    EXPECT_EQ(Feeding::NextComboLevel(c.current, feed), c.expected) << c.what;
  }
}

// `segment`, `min` and `max` are the expected range; `min` and `max` are distances along the whole
// segment, not along the zone.
struct ZoneCase {
  int32_t zone;
  float length, platform;
  int32_t segment;
  float min, max;
};

// Zones 0 and 3 span a whole segment, while 1, 2 and 5 take half of one. Zone 2 on a length of 8
// covers 4 to 8, so a platform of 1 leaves 5 to 7; a platform of 3 would give 7 to 5, which
// collapses to the middle, 6.
TEST(FeedingZones, RangesKeepAPlatformWidthFromTheZoneEnds) {
  const ZoneCase cases[] = {
      {0, 4, 1, 0, 1, 3},  // a whole segment
      {1, 8, 1, 1, 1, 3},  // first half
      {2, 8, 1, 1, 5, 7},  // second half
      {3, 4, 0.5f, 2, 0.5f, 3.5f}, {5, 8, 1, 3, 5, 7},
      {2, 8, 3, 1, 6, 6},  // wider than half its zone: the zone's middle, not an inverted range
      {0, 4, 2.5f, 0, 2, 2},
  };
  for (const ZoneCase& c : cases) {
    const Feeding::Range r = Feeding::ZoneRange(c.zone, c.length, c.platform);
    EXPECT_EQ(r.segment, c.segment) << "zone " << c.zone;
    EXPECT_FLOAT_EQ(r.min, c.min) << "zone " << c.zone << " platform " << c.platform;
    EXPECT_FLOAT_EQ(r.max, c.max) << "zone " << c.zone << " platform " << c.platform;
  }
}

TEST(FeedingBulletLooks, ComboPicksOneLook) {
  // The pairs sit on both edges of each step: looks change at levels 1, 4 and 8, and a negative
  // level counts as none.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 1},
                                               {4, 2},  {7, 2}, {8, 3}, {30, 3}};
  for (const auto& [level, look] : cases) EXPECT_EQ(FeedingBullet::ComboLookIndex(level), look) << level;

  // Creating objects below takes no engine argument; this one just has to be alive meanwhile.
  engine::Engine engine;
  engine::GameObject* grain = engine::GameObject::Create("grain");
  auto* bullet = grain->AddComponent<FeedingBullet>();
  for (int i = 0; i < 4; ++i)
    bullet->combos.emplace_back(engine::GameObject::Create("look", &grain->transform()));
  bullet->SetComboLevel(5);
  // Level 5 falls in the 4 to 7 step, so index 2 alone may be active; checking all four catches a
  // second look left on.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bullet->combos[i]->activeSelf(), i == 2) << i;
}

// The group is the count less one, held at 5 from six chicks up. No chicks gives -1, which must
// not be used as an index.
TEST(FeedingResult, BirdGroupForEachChickCount) {
  const std::pair<size_t, int32_t> cases[] = {{0, -1}, {1, 0}, {3, 2}, {6, 5}, {7, 5}, {40, 5}};
  for (const auto& [count, group] : cases) EXPECT_EQ(FinalScreenInfinite::GroupFor(count), group) << count;
}

TEST(FeedingLevelTable, RefusesBadEntriesAndKeepsTheRest) {
  const auto table = content::ParseFeedingLevels(R"({"levels": [
      {"canonVelocity": 60, "sizes": [1.2, 1.0]},
      {"canonVelocity": 80, "sizes": [1, 1, 1, 1, 1, 1, 1]},
      {"canonVelocity": 80, "sizes": []},
      {"canonVelocity": "fast", "sizes": [1]},
      {"canonVelocity": 9000, "sizes": [1]},
      {"canonVelocity": 50, "sizes": [0.01]},
      {"sizes": [1]},
      7,
      {"canonVelocity": -90, "sizes": [0.8, 0.8, 0.8, 0.8, 0.8, 0.8]}]})",
                                                 "test.json");
  // Only the first and last of the nine entries survive, and the last moves up to index 1. A
  // negative velocity is valid; 9000 is not.
  ASSERT_EQ(table.levels.size(), 2u);
  EXPECT_FLOAT_EQ(table.levels[0].canonVelocity, 60);
  EXPECT_EQ(table.levels[1].sizes.size(), 6u);
  ASSERT_EQ(table.errors.size(), 7u);
  // The message counts entries from 0 in the source list, so "level 1" is the second one.
  EXPECT_NE(table.errors[0].find("feeding level 1 has 7 chicks"), std::string::npos) << table.errors[0];
  EXPECT_NE(table.errors[0].find("test.json"), std::string::npos);

  EXPECT_FALSE(content::ParseFeedingLevels("{", "broken.json").errors.empty());
  EXPECT_TRUE(content::ParseFeedingLevels("{", "broken.json").levels.empty());
}

TEST(FeedingLevelTable, AMillionBadEntriesLogAFewLinesWithACount) {
  std::string text = R"({"levels": [{"canonVelocity": 60, "sizes": [1.2]})";
  constexpr size_t kBad = 1'000'000;
  for (size_t i = 0; i < kBad; ++i) text += ",7";
  text += "]}";
  const auto table = content::ParseFeedingLevels(text, "big.json");
  EXPECT_EQ(table.levels.size(), 1u);
  // Asserted before `back()` is read: the reported faults plus one closing line that counts the
  // rest.
  ASSERT_EQ(table.errors.size(), content::kReportedFaults + 1);
  EXPECT_NE(table.errors[0].find("feeding level 1 is not an object"), std::string::npos) << table.errors[0];
  EXPECT_EQ(table.errors.back(), "big.json: " + std::to_string(kBad - content::kReportedFaults) +
                                     " more feeding levels are faulty and left out");
}

TEST(FeedingLevelTable, ShippedTableIsCleanAndLong) {
  const auto table = content::LoadFeedingLevels(content::DefaultFeedingLevelsPath());
  // The message is evaluated only on failure, so `front()` is never called on an empty list.
  EXPECT_TRUE(table.errors.empty()) << table.errors.front();
  EXPECT_GE(table.levels.size(), 40u);
  // Every entry's chicks fit their zones: no platform is too wide for the shortest half zone.
  for (const FeedLevel& level : table.levels) {
    // A platform keeps its width free at both zone ends, hence twice the size: 1.75 still leaves a
    // single point in a zone of 3.5.
    for (const float s : level.sizes) EXPECT_LE(2 * s, 3.5f);
  }
}

// The two velocities differ so that each lookup shows which entry answered; 2 and 500 are both
// past the end and get the second.
TEST(FeedingLevelTable, PastTheEndTheLastEntryPlaysOn) {
  engine::Engine engine;
  auto* feeding = engine::GameObject::Create("Feeding")->AddComponent<Feeding>([](Feeding& f) {
    f.levels = {{10, {1}}, {20, {1, 1}}};
  });
  EXPECT_FLOAT_EQ(feeding->LevelAt(0).canonVelocity, 10);
  EXPECT_FLOAT_EQ(feeding->LevelAt(1).canonVelocity, 20);
  EXPECT_FLOAT_EQ(feeding->LevelAt(2).canonVelocity, 20);
  EXPECT_FLOAT_EQ(feeding->LevelAt(500).canonVelocity, 20);
}

}  // namespace
