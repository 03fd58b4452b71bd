// Where the garnet puts each ring's special seeds, how wide each seed is, and how Init lays
// the rings out.

#include "garnet_fixture.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "level/level.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

using Counts = Garnet::RingCounts;
using Kind = Seed::SeedType;

bool Has(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}
// The placement rule's own nearness, written out: at most 3 apart either way round the ring
// (indices are the whole fruit's, so b + n - k and k + n - b both wrap within it).
bool TooCloseRule(int32_t b, int32_t k, int32_t n) {
  return std::abs(b - k) < 4 || std::abs(b + n - k) <= 3 || std::abs(k + n - b) <= 3;
}
// Near the game-changing seed s: within 3 either way round the ring; with s = -1, only the
// fruit's first three seeds.
bool NearSpecialRule(int32_t s, int32_t k, int32_t n) { return s >= 0 ? TooCloseRule(s, k, n) : k <= 2; }

struct RingCase {
  const char* name;
  Counts counts;
};

const RingCase kRingCases[] = {
    {"outer ring", {0, 20, 5, 2, 1, 2, false}},
    {"outer ring with the game-changing seed", {0, 20, 4, 1, 1, 1, true}},
    {"inner ring", {20, 16, 4, 1, 1, 2, false}},
    {"crowded", {0, 10, 8, 3, 3, 3, true}},
    {"one seed", {0, 1, 1, 1, 1, 1, true}},
};

class GarnetRingRules : public ::testing::TestWithParam<RingCase> {};

// Every rule of the placement, checked on the layouts of all sixty clock seconds.
TEST_P(GarnetRingRules, HoldForEverySecond) {
  const Counts c = GetParam().counts;
  const int32_t n = c.seeds, s0 = c.start, e0 = c.start + c.seeds;
  auto wrap = [&](int32_t k) { return k < s0 ? e0 - 1 : k >= e0 ? s0 : k; };
  for (int second = 0; second < 60; ++second) {
    SCOPED_TRACE("second " + std::to_string(second));
    engine::Random::InitState(second * 1000);
    const Garnet::RingLayout l = Garnet::ChooseRing(c);
    const int32_t s = l.special;
    if (c.hasSpecial) {
      EXPECT_TRUE(s >= s0 && s < e0) << s;
    } else {
      EXPECT_EQ(s, -1);
    }
    for (const auto* list : {&l.bad, &l.bomb, &l.laser, &l.color}) {
      for (int32_t k : *list) EXPECT_TRUE(k >= s0 && k < e0) << k << " is off the ring";
    }
    for (size_t j = 0; j < l.bomb.size(); ++j) {
      const int32_t k = l.bomb[j];
      EXPECT_FALSE(NearSpecialRule(s, k, n)) << "bomb " << k << " by the special seed";
      for (size_t i = 0; i < j; ++i) EXPECT_FALSE(TooCloseRule(l.bomb[i], k, n)) << "bomb " << k;
    }
    for (size_t j = 0; j < l.laser.size(); ++j) {
      const int32_t k = l.laser[j];
      EXPECT_FALSE(NearSpecialRule(s, k, n));
      for (size_t i = 0; i < j; ++i) EXPECT_FALSE(TooCloseRule(l.laser[i], k, n));
      for (int32_t b : l.bomb) EXPECT_FALSE(TooCloseRule(b, k, n)) << "laser " << k << " by bomb " << b;
    }
    for (int32_t k : l.color) {
      EXPECT_FALSE(NearSpecialRule(s, k, n));
      for (int32_t b : l.bomb) EXPECT_FALSE(TooCloseRule(b, k, n));
      for (int32_t a : l.laser) EXPECT_FALSE(TooCloseRule(a, k, n));
    }
    EXPECT_LE(static_cast<int>(l.bomb.size()), c.bombs);
    EXPECT_LE(static_cast<int>(l.laser.size()), c.lasers);
    EXPECT_LE(static_cast<int>(l.color.size()), c.colors);

    // Flanks first, in placement order (special, bombs, lasers), wrapping inside the ring.
    std::vector<int32_t> flanks;
    auto flank = [&](int32_t k) {
      flanks.push_back(wrap(k + 1));
      flanks.push_back(wrap(k - 1));
    };
    if (s >= 0) flank(s);
    for (int32_t k : l.bomb) flank(k);
    for (int32_t k : l.laser) flank(k);
    ExpectFlanksThenDrawnBad(flanks, l.bad, [&](int32_t k) {
      return k == s || Has(l.color, k) || Has(l.bomb, k) || Has(l.laser, k);
    });
    // No flank lands on a special, so every special placed keeps its kind (on a ring of one
    // seed the special seed's flanks are itself).
    for (int32_t k : n > 1 ? flanks : std::vector<int32_t>{})
      EXPECT_FALSE(k == s || Has(l.color, k) || Has(l.bomb, k) || Has(l.laser, k)) << k;
    EXPECT_LE(l.bad.size(), std::max(flanks.size(), static_cast<size_t>(c.bad)));

    // Specials are 100 wide and the others 90 to 110, all rescaled to fill 360 degrees.
    ASSERT_EQ(l.widths.size(), static_cast<size_t>(n));
    EXPECT_NEAR(std::accumulate(l.widths.begin(), l.widths.end(), 0.0f), 360.0f, 1e-3f);
    float scale = 0;  // degrees per raw unit, from any special seed
    for (int32_t j = 0; j < n; ++j) {
      const int32_t x = s0 + j;
      if (Has(l.bomb, x) || Has(l.laser, x) || Has(l.color, x) || x == s) {
        if (scale == 0) scale = l.widths[static_cast<size_t>(j)] / 100;
        EXPECT_NEAR(l.widths[static_cast<size_t>(j)], 100 * scale, 1e-3f);
      }
    }
    if (scale > 0) {
      for (float w : l.widths) {
        EXPECT_GE(w / scale, 90 - 1e-3f);
        EXPECT_LE(w / scale, 110 + 1e-3f);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Garnet, GarnetRingRules, ::testing::ValuesIn(kRingCases), CaseName<RingCase>);

// Without a game-changing seed its index is -1 and still takes part in the tests, so the
// first three seeds of the whole fruit never carry a bomb, laser or colour seed; an inner ring
// starting beyond index 2 is not held back at its start.
TEST(GarnetLayout, MissingSpecialKeepsTheFruitsFirstSeedsPlain) {
  bool innerStartUsed = false;
  for (int seed = 0; seed < 2000; ++seed) {
    engine::Random::InitState(seed);
    const Garnet::RingLayout outer = Garnet::ChooseRing({0, 12, 0, 2, 2, 3, false});
    for (const auto* list : {&outer.bomb, &outer.laser, &outer.color}) {
      for (int32_t k : *list) EXPECT_GE(k, 3) << "special seed at " << k;
    }
    const Garnet::RingLayout inner = Garnet::ChooseRing({12, 10, 0, 1, 0, 0, false});
    innerStartUsed = innerStartUsed || Has(inner.bomb, 12);
  }
  EXPECT_TRUE(innerStartUsed);
}

// Colour seeds do not consult each other: two may sit side by side, or even share a place.
TEST(GarnetLayout, ColourSeedsMaySitSideBySide) {
  bool sideBySide = false;
  for (int seed = 0; seed < 2000 && !sideBySide; ++seed) {
    engine::Random::InitState(seed);
    const Garnet::RingLayout l = Garnet::ChooseRing({0, 12, 0, 0, 0, 3, false});
    for (int32_t a : l.color) sideBySide = sideBySide || Has(l.color, a + 1);
  }
  EXPECT_TRUE(sideBySide);
}

// An index in several lists takes the kind of the first list: bad, bomb, laser, colour, then
// the game-changing seed.
TEST_F(GarnetTest, FirstMatchingListNamesTheKind) {
  Garnet& g = Build(Rings({8}));
  g.gameplayChangingSeedType = Level::GCST_Freeze;
  Garnet::RingLayout l;
  l.bad = {0};
  l.bomb = {0, 1};
  l.laser = {1, 2};
  l.color = {2, 3};
  l.special = 3;
  const struct {
    int32_t index;
    Kind kind;
  } cases[] = {{0, Kind::Bad}, {1, Kind::Bomb}, {2, Kind::Laser}, {3, Kind::Color}, {4, Kind::Good}};
  for (const auto& t : cases) EXPECT_EQ(g.KindAt(l, t.index), t.kind) << "index " << t.index;
  l.color.clear();
  for (auto [type, kind] : {std::pair{Level::GCST_UFO, Kind::UFO},
                            {Level::GCST_Freeze, Kind::Freeze},
                            {Level::GCST_Fire, Kind::Fire},
                            {Level::GCST_None, Kind::Good}}) {
    g.gameplayChangingSeedType = type;
    EXPECT_EQ(g.KindAt(l, 3), kind);
  }
}

// ---- Init on real rings -----------------------------------------------------------------------

TEST_F(GarnetTest, InitLaysOutEveryRing) {
  content::LevelRecord r = Rings({12, 9, 6});
  r.badSeedsOnRadiuses = {3, 2, 1};
  r.bombsOnRadiuses = {1, 0, 0};
  r.laserSeedsOnRadiuses = {0, 1, 0};
  r.colorSeedsOnRadiuses = {1, 0, 0};
  r.gameplayChangingSeedType = Level::GCST_Fire;
  for (int second : {0, 31, 59}) {
    SCOPED_TRACE("second " + std::to_string(second));
    Garnet& g = Build(r, second);
    // Seeded from the clock, then the rings drawn one after another.
    engine::Random::InitState(second * 1000);
    std::vector<Garnet::RingLayout> layouts;
    for (int32_t i = 0, start = 0; i < 3; start += r.seedsOnRadiuses[static_cast<size_t>(i)], ++i) {
      const auto at = static_cast<size_t>(i);
      layouts.push_back(
          Garnet::ChooseRing({start, r.seedsOnRadiuses[at], r.badSeedsOnRadiuses[at], r.bombsOnRadiuses[at],
                              r.laserSeedsOnRadiuses[at], r.colorSeedsOnRadiuses[at], i == 0}));
    }
    ASSERT_EQ(g.seeds.size(), 27u);
    int good = 0;
    std::vector<int32_t> goodPerRing(3, 0);
    std::vector<Seed*> bad;
    for (int32_t x = 0; x < 27; ++x) {
      const int32_t ring = x < 12 ? 0 : x < 21 ? 1 : 2;
      EXPECT_EQ(g.RingOf(x), ring);
      const Garnet::RingLayout& l = layouts[static_cast<size_t>(ring)];
      const int32_t j = x - g.RingStart(ring);
      float theta = l.widths[0] / 2;
      for (int32_t m = 1; m <= j; ++m)
        theta += l.widths[static_cast<size_t>(m) - 1] / 2 + l.widths[static_cast<size_t>(m)] / 2;
      const float w = l.widths[static_cast<size_t>(j)];
      const float radius = 2 - 0.5f * static_cast<float>(ring);
      const Seed& s = *g.seeds[static_cast<size_t>(x)];
      EXPECT_NEAR(s.transform().localPosition().x, radius * std::sin(theta * engine::kDeg2Rad), 1e-4f);
      EXPECT_NEAR(s.transform().localPosition().y, radius * std::cos(theta * engine::kDeg2Rad), 1e-4f);
      EXPECT_NEAR(s.transform().localRotation(), -theta, 1e-3f);
      EXPECT_NEAR(s.transform().localScale().x, radius * w / 18, 1e-4f);
      EXPECT_EQ(s.isOnTopRadius, ring == 0);
      EXPECT_EQ(s.seedType, g.KindAt(l, x)) << "seed " << x;
      if (ring > 0) {
        EXPECT_NE(s.seedType, Kind::Fire) << "the game-changing seed is on ring 0";
      }
      if (s.seedType == Kind::Good) {
        ++good;
        ++goodPerRing[static_cast<size_t>(ring)];
      }
      if (s.seedType == Kind::Bad) bad.push_back(g.seeds[static_cast<size_t>(x)].get());
    }
    EXPECT_EQ(
        std::count_if(g.seeds.begin(), g.seeds.end(), [](auto& s) { return s->seedType == Kind::Fire; }), 1);
    EXPECT_EQ(g.goodSeedsOnRadiuses, goodPerRing);
    EXPECT_EQ(g.goodSeedCounter, good);
    EXPECT_EQ(g.goodSeedsOnStart, good);
    ASSERT_EQ(g.badSeeds.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(g.badSeeds[i].get(), bad[i]);
    EXPECT_EQ(g.currentRow, 0);
    EXPECT_EQ(g.wormCounter, 3);
    EXPECT_TRUE(g.wormSchedule.IsRunning());
    EXPECT_FLOAT_EQ(g.henHolder->transform().localPosition().y, -2);
    EXPECT_FLOAT_EQ(g.middle->transform().localScale().x, 2.3f * 2);
    engine::Destroy(g.gameObject());
    engine_.Step();
  }
}

// A fruit with no rings, or with an empty one, lays out nothing and says why.
TEST_F(GarnetTest, BrokenRingsLayOutNothing) {
  for (std::vector<int32_t> rings : {std::vector<int32_t>{}, std::vector<int32_t>{8, 0}}) {
    engine::LogCapture log;
    Garnet& g = Build(Rings(rings));
    EXPECT_TRUE(g.seeds.empty());
    EXPECT_EQ(g.SeedsLeft(), 0);
    EXPECT_TRUE(log.AnyLineHas("garnet level")) << "no log line for a maintainer";
  }
}

}  // namespace
