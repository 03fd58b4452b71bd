// Where the corn puts its special seeds, how wide each seed is, and how Init places them.

#include "corn_fixture.h"

#include "engine/core/random.h"
#include "level/level.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

using Counts = Corn::RingCounts;
using Kind = Seed::SeedType;

bool Has(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}
// The placement rule's own nearness, written out: at most 3 apart either way round the ring.
// With a = -1 (no game-changing seed) that is 0..2 and n - 4 .. n - 1.
bool NearRule(int32_t a, int32_t k, int32_t n) {
  return std::abs(a - k) <= 3 || std::abs(a + n - k) <= 3 || std::abs(k + n - a) <= 3;
}
int32_t Wrap(int32_t i, int32_t n) { return (i % n + n) % n; }

struct LayoutCase {
  const char* name;
  Counts counts;
};

const LayoutCase kLayoutCases[] = {
    {"bad only", {20, 6, 0, 0, 0, false, true}},
    {"bombs", {20, 4, 2, 0, 0, false, true}},
    {"lasers and colour", {24, 6, 1, 2, 2, false, true}},
    {"game-changing seed", {20, 4, 1, 1, 1, true, true}},
    {"no flanks", {20, 3, 2, 1, 1, true, false}},
    {"crowded", {12, 9, 3, 3, 3, true, true}},
    {"tiny", {3, 1, 1, 1, 1, true, true}},
};

class CornLayoutRules : public ::testing::TestWithParam<LayoutCase> {};

// Every rule of the placement, checked on the layouts of all sixty clock seconds.
TEST_P(CornLayoutRules, HoldForEverySecond) {
  const Counts c = GetParam().counts;
  const int32_t n = c.seeds;
  for (int second = 0; second < 60; ++second) {
    SCOPED_TRACE("second " + std::to_string(second));
    engine::Random::InitState(second * 1000);
    const Corn::Layout l = Corn::ChooseLayout(c);
    const int32_t s = l.special;
    EXPECT_EQ(c.hasSpecial, s >= 0);
    EXPECT_LT(s, n);
    for (size_t j = 0; j < l.bomb.size(); ++j) {
      const int32_t k = l.bomb[j];
      for (size_t i = 0; i < j; ++i) EXPECT_FALSE(NearRule(l.bomb[i], k, n)) << "bomb " << k;
      EXPECT_FALSE(NearRule(s, k, n)) << "bomb " << k << " by the special seed";
    }
    for (size_t j = 0; j < l.laser.size(); ++j) {
      const int32_t k = l.laser[j];
      for (size_t i = 0; i < j; ++i) EXPECT_FALSE(NearRule(l.laser[i], k, n));
      for (int32_t b : l.bomb) EXPECT_FALSE(NearRule(b, k, n)) << "laser " << k << " by bomb " << b;
      EXPECT_FALSE(NearRule(s, k, n));
    }
    for (size_t j = 0; j < l.color.size(); ++j) {
      const int32_t k = l.color[j];
      for (size_t i = 0; i < j; ++i) EXPECT_FALSE(NearRule(l.color[i], k, n));
      for (int32_t b : l.bomb) EXPECT_FALSE(NearRule(b, k, n));
      for (int32_t a : l.laser) EXPECT_FALSE(NearRule(a, k, n));
      EXPECT_FALSE(NearRule(s, k, n));
    }
    EXPECT_LE(static_cast<int>(l.bomb.size()), c.bombs);
    EXPECT_LE(static_cast<int>(l.laser.size()), c.lasers);
    EXPECT_LE(static_cast<int>(l.color.size()), c.colors);

    // Flanks first, in placement order (special, bombs, lasers), then the drawn bad seeds.
    std::vector<int32_t> flanks;
    if (c.flank) {
      auto flank = [&](int32_t k) {
        flanks.push_back(Wrap(k + 1, n));
        flanks.push_back(Wrap(k - 1, n));
      };
      if (s >= 0) flank(s);
      for (int32_t k : l.bomb) flank(k);
      for (int32_t k : l.laser) flank(k);
    }
    // A drawn bad seed never takes a special's place, a colour seed's included.
    ExpectFlanksThenDrawnBad(flanks, l.bad, [&](int32_t k) {
      return Has(l.bomb, k) || Has(l.laser, k) || Has(l.color, k) || k == s;
    });
    // Nor does a flank: specials keep apart, so every one placed keeps its kind.
    for (int32_t k : flanks)
      EXPECT_FALSE(Has(l.bomb, k) || Has(l.laser, k) || Has(l.color, k) || k == s) << k;
    if (static_cast<int>(flanks.size()) < c.bad) {
      EXPECT_LE(static_cast<int>(l.bad.size()), c.bad);
    } else {
      EXPECT_EQ(l.bad.size(), flanks.size()) << "flanks already make the number; none is drawn";
    }

    if (!c.hasSpecial) {
      // s = -1 still takes part in the tests: the first three and the last four stay plain.
      for (const auto* list : {&l.bomb, &l.laser, &l.color}) {
        for (int32_t k : *list) EXPECT_TRUE(k >= 3 && k <= n - 5) << "special seed at " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corn, CornLayoutRules, ::testing::ValuesIn(kLayoutCases), CaseName<LayoutCase>);

// Nearness wraps both ways: a game-changing seed at N - 1 keeps bombs, lasers and colour seeds
// off 0, 1 and 2 as well as off N - 4 .. N - 2, and one of a kind placed at the ring's end keeps
// the next of its kind off the ring's start. With the one-sided test they met across index 0 and
// took each other's flanks.
TEST(CornLayout, WrapTestIsTwoSided) {
  struct WrapCase {
    const char* name;
    Counts counts;
    std::vector<int32_t> Corn::Layout::*list;
  };
  const WrapCase cases[] = {
      {"bombs", {12, 0, 3, 0, 0, true, true}, &Corn::Layout::bomb},
      {"lasers", {12, 0, 0, 3, 0, true, true}, &Corn::Layout::laser},
      {"colours", {12, 0, 0, 0, 3, true, true}, &Corn::Layout::color},
  };
  const int32_t n = 12;
  for (const WrapCase& t : cases) {
    SCOPED_TRACE(t.name);
    int specialAtTheEnd = 0, placedAtTheEnd = 0;
    for (int seed = 0; seed < 4000; ++seed) {
      engine::Random::InitState(seed);
      const Corn::Layout l = Corn::ChooseLayout(t.counts);
      const std::vector<int32_t>& placed = l.*t.list;
      for (size_t j = 0; j < placed.size(); ++j) {
        const int32_t k = placed[j];
        if (l.special == n - 1) {
          ++specialAtTheEnd;
          EXPECT_GT(k, 2) << "seed " << seed << ": " << k << " beside the game-changing seed at N - 1";
        }
        for (size_t i = 0; i < j; ++i) {
          if (placed[i] < n - 3) continue;
          ++placedAtTheEnd;
          EXPECT_GT(k + n - placed[i], 3) << "seed " << seed << ": " << k << " just past " << placed[i];
        }
      }
    }
    EXPECT_GT(specialAtTheEnd, 0);
    EXPECT_GT(placedAtTheEnd, 0);
  }
}

struct LimitCase {
  const char* name;
  Counts counts;
  size_t placedBombs, placedLasers, placedColors;
};

// On 8 seeds with no game-changing seed only index 3 is open for a bomb, laser or colour
// seed; on 4 seeds only four bad seeds fit. Each kind then spends exactly its 100 draws.
TEST(CornLayout, EachKindStopsAfterOneHundredDraws) {
  const LimitCase cases[] = {
      {"bombs", {8, 0, 5, 0, 0, false, true}, 1, 0, 0},
      {"lasers", {8, 0, 0, 5, 0, false, true}, 0, 1, 0},
      {"colours", {8, 0, 0, 0, 5, false, true}, 0, 0, 1},
      {"bad", {4, 10, 0, 0, 0, false, true}, 0, 0, 0},
  };
  for (const LimitCase& t : cases) {
    SCOPED_TRACE(t.name);
    engine::Random::InitState(4242);
    const Corn::Layout l = Corn::ChooseLayout(t.counts);
    const engine::Random::State after = engine::Random::GetState();
    EXPECT_EQ(l.bomb.size(), t.placedBombs);
    EXPECT_EQ(l.laser.size(), t.placedLasers);
    EXPECT_EQ(l.color.size(), t.placedColors);
    for (const auto* list : {&l.bomb, &l.laser, &l.color}) {
      for (int32_t k : *list) EXPECT_EQ(k, 3);
    }
    engine::Random::InitState(4242);
    for (int i = 0; i < 100; ++i) engine::Random::Range(0, t.counts.seeds);
    const engine::Random::State reference = engine::Random::GetState();
    EXPECT_TRUE(std::equal(std::begin(after.s), std::end(after.s), std::begin(reference.s)));
  }
}

TEST(CornLayout, WidthsSumTo360WithSpecialsAtThePlainWidth) {
  engine::Random::InitState(7000);
  Corn::Layout l;
  l.bomb = {4};
  l.laser = {9};
  l.color = {13};
  l.special = 17;
  for (float range : {0.1f, 0.0f}) {
    const std::vector<float> w = Corn::ChooseWidths(l, 20, range);
    ASSERT_EQ(w.size(), 20u);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 360.0f, 1e-3f);
    const float plain = w[4];
    for (int i : {9, 13, 17}) EXPECT_FLOAT_EQ(w[static_cast<size_t>(i)], plain);
    for (float x : w) {
      EXPECT_GE(x / plain, 1 - range - 1e-5f);
      EXPECT_LE(x / plain, 1 + range + 1e-5f);
    }
    if (range == 0) {
      EXPECT_NEAR(plain, 18.0f, 1e-4f);
    }
  }
}

// ---- Init on a real ring ------------------------------------------------------------------------

TEST_F(CornTest, InitPlacesSeedsByAngleWidthAndKind) {
  content::LevelRecord r = Ring(22);
  r.badSeedsAmount = 7;
  r.bombsAmount = 2;
  r.laserSeedsAmount = 1;
  r.colorSeedsAmount = 2;
  r.radius = 1.8f;
  r.gameplayChangingSeedType = Level::GCST_Freeze;
  for (int second : {0, 17, 59}) {
    SCOPED_TRACE("second " + std::to_string(second));
    Corn& corn = Build(r, second);
    // Seeded from the clock: the same layout as the generator seeded by second x 1000.
    engine::Random::InitState(second * 1000);
    const Corn::Layout expected = Corn::ChooseLayout({22, 7, 2, 1, 2, true, true});
    EXPECT_EQ(corn.layout().bad, expected.bad);
    EXPECT_EQ(corn.layout().bomb, expected.bomb);
    EXPECT_EQ(corn.layout().special, expected.special);
    const std::vector<float> widths = Corn::ChooseWidths(expected, 22, 0.1f);

    ASSERT_EQ(corn.seeds.size(), 22u);
    ASSERT_EQ(corn.angleSizes.size(), 22u);
    EXPECT_NEAR(std::accumulate(corn.angleSizes.begin(), corn.angleSizes.end(), 0.0f), 360.0f, 1e-3f);
    int good = 0;
    std::vector<Seed*> bad;
    const Corn::Layout& l = corn.layout();
    for (int32_t i = 0; i < 22; ++i) {
      const auto at = static_cast<size_t>(i);
      EXPECT_FLOAT_EQ(corn.angleSizes[at], widths[at]);
      const float expectAngle =
          i == 0 ? corn.angleSizes[0] / 2
                 : corn.angles[at - 1] + corn.angleSizes[at - 1] / 2 + corn.angleSizes[at] / 2;
      EXPECT_FLOAT_EQ(corn.angles[at], expectAngle);
      const Seed& s = *corn.seeds[at];
      const float theta = corn.angles[at] * engine::kDeg2Rad;
      EXPECT_NEAR(s.transform().localPosition().x, 1.8f * std::sin(theta), 1e-4f);
      EXPECT_NEAR(s.transform().localPosition().y, 1.8f * std::cos(theta), 1e-4f);
      EXPECT_FLOAT_EQ(s.transform().localRotation(), -corn.angles[at]);
      EXPECT_NEAR(s.transform().localScale().x, 1.8f * corn.angleSizes[at] / 18.0f, 1e-5f);
      EXPECT_FLOAT_EQ(s.transform().localScale().y, s.transform().localScale().x);
      // The first matching rule names the kind: bad, bomb, the special seed, laser, colour.
      const Kind kind = Has(l.bad, i)     ? Kind::Bad
                        : Has(l.bomb, i)  ? Kind::Bomb
                        : i == l.special  ? Kind::Freeze
                        : Has(l.laser, i) ? Kind::Laser
                        : Has(l.color, i) ? Kind::Color
                                          : Kind::Good;
      EXPECT_EQ(s.seedType, kind) << "seed " << i;
      if (kind == Kind::Good) ++good;
      if (kind == Kind::Bad) bad.push_back(corn.seeds[at].get());
    }
    EXPECT_EQ(corn.goodSeedCounter, good);
    EXPECT_EQ(corn.goodSeedsOnStart, good);
    ASSERT_EQ(corn.badSeeds.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(corn.badSeeds[i].get(), bad[i]);
    engine::Destroy(corn.gameObject());
  }
}

// Bad seeds are drawn round the colour seeds: even on a ring crowded with bad seeds, every colour
// seed the record asks for keeps its place and its kind (once a drawn bad seed took it).
TEST_F(CornTest, BadSeedsLeaveTheColourSeedsTheirPlaces) {
  content::LevelRecord r = Ring(16);
  r.badSeedsAmount = 12;
  r.colorSeedsAmount = 2;
  for (int second = 0; second < 60; ++second) {
    SCOPED_TRACE("second " + std::to_string(second));
    Corn& corn = Build(r, second);
    EXPECT_EQ(corn.layout().color.size(), 2u);
    for (int32_t k : corn.layout().color) {
      EXPECT_FALSE(Has(corn.layout().bad, k)) << k;
      EXPECT_EQ(corn.seeds[static_cast<size_t>(k)]->seedType, Kind::Color);
    }
    EXPECT_EQ(corn.layout().bad.size(), 12u) << "the other places still hold every bad seed";
    engine::Destroy(corn.gameObject());
    engine_.Step();
  }
}

TEST_F(CornTest, WormsStartOnlyWithoutATutorial) {
  content::LevelRecord r = Ring(12);
  r.badSeedsAmount = 3;
  Corn& plain = Build(r);
  EXPECT_EQ(plain.wormCounter, 3);
  EXPECT_TRUE(plain.wormSchedule.IsRunning());
  r.tutorialType = TT_Bomb;
  Corn& taught = Build(r);
  EXPECT_EQ(taught.wormCounter, 0);
  EXPECT_FALSE(taught.wormSchedule.IsRunning());
}

}  // namespace
