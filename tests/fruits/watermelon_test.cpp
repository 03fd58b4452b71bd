// The watermelon's rows: where the special seeds go, how the pieces are laid out on the fan,
// which rows the bird may peck, clearing rows outward, bombs cut off at the row ends, the
// colour switch's counters and the worms.

#include "fruits/watermelon.h"

#include "tests/fruits/fruit_fixture.h"

#include "content/scenes/scene1_watermelon.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;
using Counts = Watermelon::RowCounts;

bool Has(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

class WatermelonTest : public FruitTest {
 protected:
  // Rows of plain good seeds with these counts, outermost first.
  static content::LevelRecord Rows(std::vector<int32_t> counts) {
    content::LevelRecord r = Layers(Level::FruitType::Watermelon, std::move(counts));
    r.radius = 2.4f;
    r.seedHeight = 0.15f;
    r.angleAmplitude = 40;
    r.speed = 20;
    r.henSpeed = -26;
    r.goodSeedsColors = {{1, 0, 0, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.8f, 0.1f, 0.1f, 1}};
    r.badSeedsColors = {{0.2f, 0.1f, 0, 1}, {0.1f, 0.1f, 0.1f, 1}};
    return r;
  }

  Watermelon& Build(const content::LevelRecord& record, int second = 0) {
    return BuildFruit<Watermelon>(BuildWatermelonLevel, record, second);
  }

  // A fruit whose seeds are good except the given kinds, counted as if laid out so.
  Watermelon& Arranged(std::vector<int32_t> rows, std::vector<std::pair<int, Kind>> kinds) {
    Watermelon& w = Build(Rows(std::move(rows)));
    w.goodSeedsOnRadiuses.assign(w.seedsOnRadiuses.size(), 0);
    std::vector<Kind> types(w.seeds.size(), Kind::Good);
    for (auto [i, kind] : kinds) types.at(static_cast<size_t>(i)) = kind;
    Arrange(w, types, false, [&w](size_t i) {
      ++w.goodSeedsOnRadiuses[static_cast<size_t>(w.RowOf(static_cast<int32_t>(i)))];
    });
    return w;
  }

  // The bird eats every whole good seed of the current row, as the level run books it.
  static void EatCurrentRow(Watermelon& w) {
    const int32_t row = w.currentRow;
    for (int32_t x = w.RowStart(row); x < w.RowEnd(row) && w.currentRow == row; ++x) {
      Seed& s = *w.seeds[static_cast<size_t>(x)];
      if (s.seedType != Kind::Good || s.seedState != State::Default) continue;
      s.WasEaten();
      w.GoodSeedEaten();
    }
  }
};

struct RowCase {
  const char* name;
  Counts counts;
};

const RowCase kRowCases[] = {
    {"outer row", {0, 12, 12, 4, 1, 1, 1}},
    {"inner row", {12, 9, 12, 3, 1, 0, 2}},
    {"crowded", {0, 6, 6, 6, 2, 2, 2}},
    {"one seed", {0, 1, 1, 1, 1, 1, 1}},
};

class WatermelonRowRules : public ::testing::TestWithParam<RowCase> {};

// Every placement rule, on the layouts of all sixty clock seconds.
TEST_P(WatermelonRowRules, HoldForEverySecond) {
  const Counts c = GetParam().counts;
  const int32_t n = c.seeds, s0 = c.start, e0 = c.start + n;
  const float amplitude = 35;
  auto tooClose = [&](int32_t b, int32_t k) { return std::abs(b - k) <= 3 || std::abs(b + n - k) <= 3; };
  for (int second = 0; second < 60; ++second) {
    SCOPED_TRACE("second " + std::to_string(second));
    engine::Random::InitState(second * 1000);
    const Watermelon::RowLayout l = Watermelon::ChooseRow(c, amplitude);
    for (const auto* list : {&l.bomb, &l.laser, &l.color}) {
      for (int32_t k : *list) EXPECT_TRUE(k >= s0 && k < e0) << k << " is off the row";
    }
    EXPECT_LE(static_cast<int32_t>(l.bomb.size()), c.bombs);
    EXPECT_LE(static_cast<int32_t>(l.laser.size()), c.lasers);
    EXPECT_LE(static_cast<int32_t>(l.color.size()), c.colors);
    // Flanks: each bomb and laser brings the seeds either side, the row's ends mapping to the
    // whole fruit's index 0 and N - 1.
    std::vector<int32_t> flanks;
    for (const auto* list : {&l.bomb, &l.laser}) {
      for (int32_t k : *list) {
        flanks.push_back(k + 1 == e0 ? 0 : k + 1);
        flanks.push_back(k == s0 ? c.fruitSeeds - 1 : k - 1);
      }
    }
    for (int32_t f : flanks) EXPECT_TRUE(Has(l.bad, f)) << "flank " << f << " not bad";
    for (size_t i = 0; i < l.bomb.size(); ++i) {
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(tooClose(l.bomb[j], l.bomb[i]));
    }
    for (size_t i = 0; i < l.laser.size(); ++i) {
      for (int32_t b : l.bomb) EXPECT_FALSE(tooClose(b, l.laser[i]));
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(tooClose(l.laser[j], l.laser[i]));
    }
    for (int32_t k : l.color) {
      for (int32_t b : l.bomb) EXPECT_FALSE(tooClose(b, k));
      for (int32_t b : l.laser) EXPECT_FALSE(tooClose(b, k));
    }
    // Drawn bad seeds avoid every other list; the flanks count towards the wanted number.
    const std::set<int32_t> distinctBad(l.bad.begin(), l.bad.end());
    for (int32_t k : l.bad) {
      if (Has(flanks, k)) continue;
      EXPECT_TRUE(k >= s0 && k < e0);
      EXPECT_FALSE(Has(l.color, k) || Has(l.bomb, k) || Has(l.laser, k)) << k;
    }
    if (static_cast<int32_t>(flanks.size()) <= c.bad && c.bad <= n - 2) {
      EXPECT_GE(static_cast<int32_t>(l.bad.size()), c.bad);
    }

    // The widths fill the fan: specials are 100 raw, the others 90..110, all rescaled alike.
    ASSERT_EQ(static_cast<int32_t>(l.widths.size()), n);
    ASSERT_EQ(static_cast<int32_t>(l.angles.size()), n);
    EXPECT_NEAR(std::accumulate(l.widths.begin(), l.widths.end(), 0.0f), 2 * amplitude, 1e-3f);
    // Raw widths are 100 for a special seed, 90..110 for the others, all rescaled alike.
    float special = 0;
    for (int32_t j = 0; j < n; ++j) {
      const float w = l.widths[static_cast<size_t>(j)];
      const int32_t x = s0 + j;
      if (Has(l.bomb, x) || Has(l.laser, x) || Has(l.color, x)) {
        if (special == 0) special = w;
        EXPECT_NEAR(w, special, 1e-4f) << "specials differ in width";
      }
      const float before = std::accumulate(l.widths.begin(), l.widths.begin() + j, 0.0f);
      EXPECT_NEAR(l.angles[static_cast<size_t>(j)], before + w / 2 - amplitude, 1e-3f);
    }
    const auto [lo, hi] = std::minmax_element(l.widths.begin(), l.widths.end());
    EXPECT_LE(*hi / *lo, 110.0f / 90.0f + 1e-4f);
    if (special > 0) {
      EXPECT_GE(*lo, special * 0.9f - 1e-4f);
      EXPECT_LE(*hi, special * 1.1f + 1e-4f);
    }
    EXPECT_NEAR(l.angles.back() + l.widths.back() / 2, amplitude, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, WatermelonRowRules, ::testing::ValuesIn(kRowCases), CaseName<RowCase>);

// A flanking bad seed wins over a bomb, laser or colour seed at the same index.
TEST(WatermelonKinds, FirstMatchingListWins) {
  struct Case {
    Watermelon::RowLayout layout;
    Kind expected;
  };
  const Case cases[] = {
      {{{4}, {4}, {4}, {4}, {}, {}}, Kind::Bad},     {{{}, {4}, {4}, {4}, {}, {}}, Kind::Bomb},
      {{{}, {}, {4}, {4}, {}, {}}, Kind::Laser},     {{{}, {}, {}, {4}, {}, {}}, Kind::Color},
      {{{3, 5}, {2}, {6}, {7}, {}, {}}, Kind::Good},
  };
  for (const Case& c : cases) EXPECT_EQ(Watermelon::KindAt(c.layout, 4), c.expected);
}

// At a row's last index a bomb's forward flank is index 0 of the whole fruit; at its first
// index the back flank is N - 1. On an inner row neither lies in the row, so that end of the
// bomb stays unflanked.
TEST(WatermelonKinds, RowEndFlanksPointAtTheFruitsEnds) {
  const Counts inner{10, 7, 10, 0, 1, 0, 0};
  bool sawFirst = false, sawLast = false;
  for (int second = 0; second < 60; ++second) {
    engine::Random::InitState(second * 1000);
    const Watermelon::RowLayout l = Watermelon::ChooseRow(inner, 30);
    ASSERT_EQ(l.bomb.size(), 1u);
    const int32_t k = l.bomb[0];
    if (k == 10) {
      sawFirst = true;
      EXPECT_EQ(l.bad, (std::vector<int32_t>{11, 9}));
    } else if (k == 16) {
      sawLast = true;
      EXPECT_EQ(l.bad, (std::vector<int32_t>{0, 15}));
    }
  }
  EXPECT_TRUE(sawFirst && sawLast) << "no layout put the bomb at a row end";
}

// Init: rows from the rind inward, pieces at their row's inner radius facing outward, drawing
// order, neighbouring colours, the shared jittered corners, the bird's start and counters.
TEST_F(WatermelonTest, InitLaysTheRowsOutOnTheFan) {
  content::LevelRecord r = Rows({9, 8, 7});
  r.badSeedsOnRadiuses = {3, 2, 2};
  r.bombsOnRadiuses = {1, 0, 0};
  r.colorSeedsOnRadiuses = {0, 0, 1};
  for (int second : {0, 17, 42}) {
    SCOPED_TRACE("second " + std::to_string(second));
    Watermelon& w = Build(r, second);
    const float h = w.seedHeight, radius = w.radius;
    ASSERT_EQ(w.seeds.size(), 24u);
    EXPECT_EQ(w.currentRow, 2);
    EXPECT_EQ(w.wormCounter, 3);
    EXPECT_TRUE(w.wormSchedule.IsRunning());
    EXPECT_EQ(w.middle->transform().localScale().x, 3 * radius);
    EXPECT_NEAR(w.henHolder->transform().localPosition().y, h + radius - radius * h * 3, 1e-5f);

    int good = 0;
    for (int32_t row = 0; row < 3; ++row) {
      int rowGood = 0;
      const float rho = radius * (1 - static_cast<float>(row + 1) * h);
      float previousAngle = -1000, previousTheta = 0, previousWidth = 0, previousJitter = 0;
      for (int32_t x = w.RowStart(row); x < w.RowEnd(row); ++x) {
        const int32_t j = x - w.RowStart(row);
        Seed& s = *w.seeds[static_cast<size_t>(x)];
        const engine::Vector3 p = s.transform().localPosition();
        EXPECT_NEAR(p.Length(), rho, 1e-4f) << "seed " << x;
        const float theta = std::atan2(p.x, p.y) * engine::kRad2Deg;
        EXPECT_GT(theta, previousAngle) << "row " << row << " is not clockwise";
        EXPECT_LE(std::abs(theta), w.angleAmplitude);
        previousAngle = theta;
        EXPECT_NEAR(s.transform().localRotation(), 180 - theta, 1e-3f);
        EXPECT_EQ(s.bad->sortingOrder, (3 - row) * 50 - j);
        rowGood += s.seedType == Kind::Good;
        // Neighbouring seeds of one look never share a colour.
        if (j > 0) {
          const Seed& prev = *w.seeds[static_cast<size_t>(x - 1)];
          if (s.seedType == Kind::Good && prev.seedType == Kind::Good) {
            EXPECT_NE(s.mesh->color, prev.mesh->color);
          }
          if (s.seedType == Kind::Bad && prev.seedType == Kind::Bad) {
            EXPECT_NE(s.meshBad->color, prev.meshBad->color);
          }
        }
        // The piece's width follows from the centre angles: 5 w / 92 of the edge's radius
        // over the fruit's, inner edge at y 0, outer edge one row deep and a little more.
        const float width =
            j == 0 ? 2 * (theta + w.angleAmplitude) : 2 * (theta - previousTheta) - previousWidth;
        const float rhoOut = radius * (1 - static_cast<float>(row) * h);
        const auto& q = s.line->positions;
        ASSERT_EQ(q.size(), 4u);
        const float in = 5 * width * (rho / radius) / 92 / 2, out = in * rhoOut / rho;
        EXPECT_NEAR(q[3].x, in, 1e-4f);
        EXPECT_NEAR(q[0].x, -in, 1e-4f);
        EXPECT_FLOAT_EQ(q[0].y, 0);
        EXPECT_NEAR(q[1].y, -(h + 0.01f) * radius, 1e-5f);
        EXPECT_NEAR(q[2].y, q[1].y, 1e-6f);
        EXPECT_FLOAT_EQ(s.meshSize, (q[0] - q[3]).Length() / 2.8f);
        // The jitter of the outer corner a piece shares with the one before it.
        const float jitter = q[1].x + out, jitterPrev = q[2].x - out;
        EXPECT_LE(std::abs(jitter), 0.1f + 1e-5f);
        EXPECT_NEAR(jitterPrev, j == 0 ? 0 : previousJitter, 1e-4f);
        if (x == w.RowEnd(row) - 1) {
          EXPECT_NEAR(jitter, 0, 1e-5f);
        }
        previousJitter = jitter;
        previousTheta = theta;
        previousWidth = width;
        EXPECT_FALSE(s.viemka->gameObject()->activeSelf());
      }
      EXPECT_EQ(w.goodSeedsOnRadiuses[static_cast<size_t>(row)], rowGood);
      good += rowGood;
    }
    EXPECT_EQ(w.goodSeedCounter, good);
    EXPECT_EQ(w.GoodSeedsOnStart(), good);
    auto countIn = [&](int32_t row, Kind kind) {
      return std::count_if(w.seeds.begin() + w.RowStart(row), w.seeds.begin() + w.RowEnd(row),
                           [kind](const engine::Ref<Seed>& seed) { return seed->seedType == kind; });
    };
    EXPECT_EQ(countIn(0, Kind::Bomb), 1);
    EXPECT_EQ(countIn(2, Kind::Color), 1);
    EXPECT_GE(countIn(0, Kind::Bad), 3);
    EXPECT_EQ(w.badSeeds.size(),
              static_cast<size_t>(countIn(0, Kind::Bad) + countIn(1, Kind::Bad) + countIn(2, Kind::Bad)));
    engine::Destroy(w.gameObject());
    engine_.Step();
  }
}

// The bird may peck only the current row and the rows inside it.
TEST_F(WatermelonTest, OnlyTheCurrentRowAndThoseInsideAreReachable) {
  Watermelon& w = Build(Rows({5, 4, 3}));
  for (int32_t current : {2, 1, 0}) {
    SCOPED_TRACE("row " + std::to_string(current));
    ASSERT_EQ(w.currentRow, current);
    for (size_t x = 0; x < w.seeds.size(); ++x) {
      EXPECT_EQ(w.IsSeedAccesible(w.seeds[x].get()), static_cast<int32_t>(x) >= w.RowStart(current)) << x;
    }
    EatCurrentRow(w);
  }
  EXPECT_EQ(w.currentRow, -1);
  EXPECT_EQ(w.SeedsLeft(), 0);
}

// A cleared row drops its bad seeds as falling pieces, marks the rest eaten, steps the bird
// one row outward and restarts the worms.
TEST_F(WatermelonTest, ClearingARowStepsTheBirdOutward) {
  Watermelon& w = Arranged({5, 4}, {{6, Kind::Bad}, {8, Kind::Color}, {1, Kind::Bad}});
  const float y0 = w.henHolder->transform().localPosition().y;
  w.seeds[6]->seedState = State::Worm;
  const size_t objectsBefore = engine_.objects().size();
  EatCurrentRow(w);
  EXPECT_EQ(w.currentRow, 0);
  EXPECT_NEAR(w.henHolder->transform().localPosition().y, y0 + w.seedHeight * w.radius, 1e-5f);
  for (int x = 5; x < 9; ++x) EXPECT_EQ(w.seeds[static_cast<size_t>(x)]->seedState, State::Eaten) << x;
  EXPECT_EQ(w.seeds[1]->seedState, State::Default) << "the outer row is untouched";
  EXPECT_TRUE(w.wormSchedule.IsRunning());
  ASSERT_EQ(engine_.objects().size(), objectsBefore + 1) << "one loose piece, for the bad seed";
  engine::Ref<engine::GameObject> piece = engine_.objects().back().get();
  const float py = piece->transform().position().y;
  engine_.Step();
  EXPECT_NEAR(piece->transform().position().y, py - 10 * kDt, 1e-4f);
  engine_.RunFrames(3);
  EXPECT_TRUE(piece);
  engine_.Step();
  EXPECT_FALSE(piece);
}

struct BombCase {
  const char* name;
  std::vector<int32_t> rows;
  int32_t current;
  int bomb;
  std::set<int> taken;
  int32_t currentAfter;
};

// A bomb takes two seeds either side on its own row and four round its projected place on
// the row outward, never past a row's end; good ones are booked to their own row.
TEST_F(WatermelonTest, BombStopsAtTheRowEnds) {
  const BombCase cases[] = {
      {"outer row, middle", {10, 8}, 0, 5, {3, 4, 6, 7}, 0},
      {"outer row, first seed", {10, 8}, 0, 0, {1, 2}, 0},
      {"outer row, last seed", {10, 8}, 0, 9, {7, 8}, 0},
      // p = 0 + (14 - 10) * 10 / 8 = 5: seeds 4..7 outward, 12, 13, 15, 16 on its row.
      {"inner row reaches outward", {10, 8}, 1, 14, {4, 5, 6, 7, 12, 13, 15, 16}, 1},
      {"inner row, first seed", {10, 8}, 1, 10, {0, 1, 2, 11, 12}, 1},
      {"inner row, last seed", {10, 8}, 1, 17, {7, 8, 9, 15, 16}, 1},
      // The outer row's last good seeds go: it falls and becomes current at once.
      {"bomb empties the row outward", {3, 6}, 1, 5, {0, 1, 2, 3, 4, 6, 7}, 0},
  };
  for (const BombCase& t : cases) {
    SCOPED_TRACE(t.name);
    Watermelon& w = Arranged(t.rows, {{t.bomb, Kind::Bomb}});
    while (w.currentRow > t.current) EatCurrentRow(w);
    ASSERT_EQ(w.currentRow, t.current);
    std::vector<State> states;
    for (const auto& s : w.seeds) states.push_back(s->seedState);
    const int left = w.SeedsLeft();
    std::vector<int32_t> perRow = w.goodSeedsOnRadiuses;

    w.BombExplode(w.seeds[static_cast<size_t>(t.bomb)].get());

    int goodTaken = 0;
    for (int x : t.taken) {
      EXPECT_NE(states[static_cast<size_t>(x)], State::Eaten) << x;
      EXPECT_EQ(w.seeds[static_cast<size_t>(x)]->seedState, State::Eaten) << x;
      ++goodTaken;
      --perRow[static_cast<size_t>(w.RowOf(x))];
    }
    EXPECT_EQ(left - w.SeedsLeft(), goodTaken);
    EXPECT_EQ(w.goodSeedsOnRadiuses, perRow);
    EXPECT_EQ(w.currentRow, t.currentAfter);
    // Seeds not taken are untouched, except those of a row the bomb emptied.
    for (size_t x = 0; x < w.seeds.size(); ++x) {
      if (t.taken.count(static_cast<int>(x)) || static_cast<int>(x) == t.bomb) continue;
      if (states[x] == State::Eaten) continue;
      EXPECT_EQ(w.seeds[x]->seedState, State::Default) << x;
    }
    // Those seeds of the old current row stay in reach: they lie inside the new current row.
    for (int32_t x = w.RowStart(t.current); x < w.RowEnd(t.current); ++x)
      EXPECT_TRUE(w.IsSeedAccesible(w.seeds[static_cast<size_t>(x)].get()));
    engine::Destroy(w.gameObject());
    engine_.Step();
  }
}

// The colour switch counts converted seeds to their own rows; a converted seed left uneaten
// when the switch ends can be the one that empties the current row.
TEST_F(WatermelonTest, ColourSwitchCountsPerRow) {
  Watermelon& w = Arranged({4, 3}, {{1, Kind::Bad}, {5, Kind::Bad}});
  ASSERT_EQ(w.goodSeedsOnRadiuses, (std::vector<int32_t>{3, 2}));
  w.IncreaseSeedCounter(w.seeds[1].get());
  w.IncreaseSeedCounter(w.seeds[5].get());
  EXPECT_EQ(w.goodSeedsOnRadiuses, (std::vector<int32_t>{4, 3}));
  EXPECT_EQ(w.SeedsLeft(), 7);
  // The bird eats the inner row's two real good seeds; the converted one keeps it current.
  for (int x : {4, 6}) {
    w.seeds[static_cast<size_t>(x)]->WasEaten();
    w.GoodSeedEaten();
  }
  EXPECT_EQ(w.currentRow, 1);
  w.DecreaseSeedCounter(w.seeds[1].get());
  EXPECT_EQ(w.currentRow, 1) << "the outer row's seed does not empty the inner row";
  w.DecreaseSeedCounter(w.seeds[5].get());
  EXPECT_EQ(w.currentRow, 0);
  EXPECT_EQ(w.goodSeedsOnRadiuses, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(w.SeedsLeft(), 3);
}

// Worms come only out of closed bad seeds the bird can reach: 2 s after the start, then
// every 5 s; none left there ends the schedule until the next row is cleared.
TEST_F(WatermelonTest, WormsComeOutOnlyWhereTheBirdCanReach) {
  // Init started the schedule; its first pick, 2 s on, sees the arranged kinds.
  Watermelon& w = Arranged({5, 4}, {{0, Kind::Bad}, {2, Kind::Bad}, {6, Kind::Bad}});
  auto outerWorm = [&w] {
    return w.seeds[0]->seedState == State::Worm || w.seeds[2]->seedState == State::Worm;
  };
  engine_.RunFrames(15);  // 1.875 s
  EXPECT_EQ(w.seeds[6]->seedState, State::Default);
  engine_.RunFrames(2);
  EXPECT_EQ(w.seeds[6]->seedState, State::Worm);
  // The inner row's only bad seed goes; at the next pick nothing is in reach and the
  // schedule ends, though the outer row has bad seeds.
  w.seeds[6]->seedState = State::Eaten;
  for (int i = 0; i < 48; ++i) {
    engine_.Step();
    EXPECT_FALSE(outerWorm()) << "a worm on a row the bird cannot reach";
  }
  EXPECT_FALSE(w.wormSchedule.IsRunning());
  // Clearing the inner row restarts the schedule on the outer row, 2 s later.
  EatCurrentRow(w);
  ASSERT_EQ(w.currentRow, 0);
  EXPECT_TRUE(w.wormSchedule.IsRunning());
  engine_.RunFrames(15);
  EXPECT_FALSE(outerWorm());
  engine_.RunFrames(2);
  EXPECT_TRUE(outerWorm());
}

// The combo run looks for the next whole good seed in index order, wrapping to the start.
TEST_F(WatermelonTest, NextComboSeedWrapsInIndexOrder) {
  Watermelon& w = Arranged({4, 3}, {{0, Kind::Bad}, {2, Kind::Bomb}, {5, Kind::Bad}});
  w.seeds[1]->seedState = State::Eaten;
  EXPECT_EQ(w.GetNextComboSeed(w.seeds[0].get()), w.seeds[3].get());
  EXPECT_EQ(w.GetNextComboSeed(w.seeds[6].get()), w.seeds[3].get());
  EXPECT_EQ(w.GetNextComboSeed(w.seeds[4].get()), w.seeds[6].get());
  for (int x : {3, 4, 6}) w.seeds[static_cast<size_t>(x)]->seedState = State::Eaten;
  EXPECT_EQ(w.GetNextComboSeed(w.seeds[0].get()), nullptr);
  EXPECT_EQ(w.GetFruitType(), Level::FruitType::Watermelon);
  EXPECT_EQ(w.GetStartPosition(), (engine::Vector3{0, -0.5f, 0}));
  EXPECT_EQ(w.GetCenterOfExplosion(), &w.middleSprite->transform());
}

// A broken record lays nothing out and says why, instead of crashing.
TEST_F(WatermelonTest, BrokenRowsLayNothingOut) {
  engine::LogCapture log;
  Watermelon& w = Build(Rows({5, 0}));
  EXPECT_TRUE(log.AnyLineHas("an empty row"));
  EXPECT_TRUE(w.seeds.empty());
  EXPECT_EQ(w.currentRow, -1);
  w.GoodSeedEaten();
  EXPECT_FALSE(w.IsSeedAccesible(nullptr));
}

}  // namespace
