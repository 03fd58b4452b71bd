// The cherry: its ring as laid out, how taking seeds out closes and shrinks it, and its bomb,
// laser, movement, strokes and worms on a ring that loses seeds.

#include "fruits/shrink.h"

#include "corn_fixture.h"

#include "content/scenes/scene1_shrink.h"
#include "level/insect.h"
#include "level/level.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

template <class T>
bool Has(const std::vector<T>& list, T k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}
int32_t Wrap(int32_t i, int32_t n) { return (i % n + n) % n; }
float Sum(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0f); }

class ShrinkTest : public CornTest {
 protected:
  // A still ring of `seeds` good seeds of radius 1.5 whose bird circles at -40 degrees a
  // second, twice as fast once the fruit is empty.
  static content::LevelRecord Cherry(int seeds) {
    content::LevelRecord r = Ring(seeds);
    r.fruitType = Level::FruitType::Cherry;
    r.henSpeed = -40;
    r.speedMultiplicator = 2;
    return r;
  }

  Shrink& BuildCherry(const content::LevelRecord& record, int second = 0) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    return *BuildShrinkLevel(record, nullptr)->GetComponent<Shrink>();
  }

  Shrink& RingOf(const std::vector<Kind>& types) {
    content::LevelRecord r = Cherry(static_cast<int>(types.size()));
    Shrink& cherry = BuildCherry(r);
    Arrange(cherry, types);
    return cherry;
  }

  int CountBeams() const { return CountObjects(kLaserBeamTemplate); }
  int CountBursts() const { return CountObjects(kLaserBurstTemplate); }
};

// Every seed on the present ring sits where the widths put it: side by side from the top,
// on the present radius, turned outward and scaled to its width.
void ExpectRingGeometry(const Shrink& cherry) {
  ASSERT_EQ(cherry.angleSizes.size(), cherry.seeds.size());
  EXPECT_NEAR(Sum(cherry.angleSizes), 360.0f, 1e-3f);
  float theta = 0;
  for (size_t j = 0; j < cherry.seeds.size(); ++j) {
    const float w = cherry.angleSizes[j];
    theta += (j == 0 ? w / 2 : (cherry.angleSizes[j - 1] + w) / 2);
    const engine::Transform& t = cherry.seeds[j]->transform();
    const float rad = theta * engine::kDeg2Rad;
    EXPECT_NEAR(t.localPosition().x, cherry.radius * std::sin(rad), 1e-4f) << "seed " << j;
    EXPECT_NEAR(t.localPosition().y, cherry.radius * std::cos(rad), 1e-4f) << "seed " << j;
    EXPECT_NEAR(t.localRotation(), -theta, 1e-3f) << "seed " << j;
    EXPECT_NEAR(t.localScale().x, cherry.radius * w / 18.0f, 1e-4f) << "seed " << j;
  }
}

struct LayoutCase {
  const char* name;
  int seeds, bad, bombs, lasers, colors;
  Level::GameplayChangingSeedType changing;
  Kind changingKind;
};

// The ring as Init lays it out, for every second of the clock that seeds the layout.
TEST_F(ShrinkTest, InitLaysOutTheRingByItsRules) {
  const LayoutCase cases[] = {
      {"plain", 12, 2, 0, 0, 0, Level::GCST_None, Kind::Good},
      {"specials without a game-changing seed", 20, 5, 2, 1, 1, Level::GCST_None, Kind::Good},
      {"UFO", 20, 4, 1, 1, 1, Level::GCST_UFO, Kind::UFO},
      {"freeze on a crowded ring", 10, 6, 2, 2, 2, Level::GCST_Freeze, Kind::Freeze},
      {"fire on three seeds", 3, 1, 1, 1, 1, Level::GCST_Fire, Kind::Fire},
  };
  for (const LayoutCase& c : cases) {
    for (int second = 0; second < 60; second += 7) {
      SCOPED_TRACE(std::string(c.name) + ", second " + std::to_string(second));
      content::LevelRecord r = Cherry(c.seeds);
      r.badSeedsAmount = c.bad;
      r.bombsAmount = c.bombs;
      r.laserSeedsAmount = c.lasers;
      r.colorSeedsAmount = c.colors;
      r.gameplayChangingSeedType = c.changing;
      r.radius = 1.7f;
      Shrink& cherry = BuildCherry(r, second);
      const int32_t n = c.seeds;
      const int32_t s = cherry.gameplayChangingSeedNumber;
      ASSERT_EQ(cherry.seedsAmount, n);
      ASSERT_EQ(static_cast<int32_t>(cherry.seeds.size()), n);
      EXPECT_FLOAT_EQ(cherry.radiusStart, 1.7f);
      EXPECT_FLOAT_EQ(cherry.speedStart, -40.0f);
      EXPECT_FLOAT_EQ(cherry.seedsOnStart, static_cast<float>(n));
      EXPECT_FLOAT_EQ(cherry.middle->transform().localScale().x, 3.4f);
      EXPECT_GE(cherry.sizeSum, 90.0f * static_cast<float>(n));
      EXPECT_LE(cherry.sizeSum, 110.0f * static_cast<float>(n));
      ExpectRingGeometry(cherry);
      EXPECT_EQ(c.changing != Level::GCST_None, s >= 0);

      // Each special seed is flanked by bad seeds, and a bad seed wins its index.
      std::vector<int32_t> flanked = cherry.bombNumbers;
      flanked.insert(flanked.end(), cherry.laserNumbers.begin(), cherry.laserNumbers.end());
      if (s >= 0) flanked.push_back(s);
      for (int32_t k : flanked) {
        EXPECT_TRUE(Has(cherry.badSeedsNumbers, Wrap(k + 1, n)) &&
                    Has(cherry.badSeedsNumbers, Wrap(k - 1, n)))
            << "special seed " << k << " without its flanks";
      }
      int good = 0;
      std::vector<Seed*> bad;
      for (int32_t k = 0; k < n; ++k) {
        const Kind kind = cherry.seeds[static_cast<size_t>(k)]->seedType;
        if (Has(cherry.badSeedsNumbers, k)) {
          EXPECT_EQ(kind, Kind::Bad) << "seed " << k;
        } else if (Has(cherry.bombNumbers, k)) {
          EXPECT_EQ(kind, Kind::Bomb) << "seed " << k;
        } else if (k == s) {
          EXPECT_EQ(kind, c.changingKind) << "seed " << k;
        } else if (Has(cherry.laserNumbers, k)) {
          EXPECT_EQ(kind, Kind::Laser) << "seed " << k;
        } else if (Has(cherry.colorNumbers, k)) {
          EXPECT_EQ(kind, Kind::Color) << "seed " << k;
        } else {
          EXPECT_EQ(kind, Kind::Good) << "seed " << k;
        }
        good += kind == Kind::Good;
        if (kind == Kind::Bad) bad.push_back(cherry.seeds[static_cast<size_t>(k)].get());
        if (s < 0 && (kind == Kind::Bomb || kind == Kind::Laser || kind == Kind::Color)) {
          EXPECT_TRUE(k >= 3 && k <= n - 5) << "special seed at " << k << " near the start or end";
        }
      }
      EXPECT_EQ(cherry.SeedsLeft(), good);
      EXPECT_EQ(cherry.GoodSeedsOnStart(), good);
      ASSERT_EQ(cherry.badSeeds.size(), bad.size());
      for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(cherry.badSeeds[i].get(), bad[i]);
      EXPECT_EQ(cherry.wormCounter, 3);
      EXPECT_TRUE(cherry.wormSchedule.IsRunning());
      engine::Destroy(cherry.gameObject());
      engine_.Step();
    }
  }
}

struct ShrinkCase {
  const char* name;
  float multiplicator;
  std::vector<int> order;  // indices into the original ring, taken out in this order
};

// Each seed taken out lowers N, rescales the rest to 360 degrees in their old proportions,
// shrinks the radius with the seeds left and speeds the bird towards its top speed.
TEST_F(ShrinkTest, TakingASeedOutClosesAndShrinksTheRing) {
  const ShrinkCase cases[] = {
      {"from the middle and both ends", 2, {4, 0, 9, 5, 1, 8, 2, 3, 6}},
      {"the bird's speed never changes at factor 1", 1, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    content::LevelRecord r = Cherry(10);
    r.speedMultiplicator = c.multiplicator;
    Shrink& cherry = BuildCherry(r, 31);
    std::vector<Seed*> original;
    for (const auto& s : cherry.seeds) original.push_back(s.get());
    for (int index : c.order) {
      Seed* seed = original[static_cast<size_t>(index)];
      std::vector<Seed*> before;
      std::vector<float> widthBefore;
      for (size_t j = 0; j < cherry.seeds.size(); ++j) {
        if (cherry.seeds[j].get() == seed) continue;
        before.push_back(cherry.seeds[j].get());
        widthBefore.push_back(cherry.angleSizes[j]);
      }
      const engine::Vector3 left = seed->transform().localPosition();

      cherry.ShrinkFruit(seed);

      const int32_t n = static_cast<int32_t>(before.size());
      ASSERT_EQ(cherry.seedsAmount, n);
      ASSERT_EQ(cherry.seeds.size(), before.size());
      for (size_t j = 0; j < before.size(); ++j) {
        EXPECT_EQ(cherry.seeds[j].get(), before[j]) << "ring order is kept";
        EXPECT_NEAR(cherry.angleSizes[j] / cherry.angleSizes[0], widthBefore[j] / widthBefore[0], 1e-4f);
      }
      EXPECT_FLOAT_EQ(cherry.radius, 1.5f * static_cast<float>(n) / 10.0f);
      EXPECT_FLOAT_EQ(cherry.henHolder->transform().localPosition().y, -cherry.radius);
      EXPECT_FLOAT_EQ(cherry.henSpeed,
                      -40.0f * (1 + (c.multiplicator - 1) * static_cast<float>(10 - n) / 10.0f));
      EXPECT_EQ(seed->transform().localPosition(), left) << "the picture of a seed taken out stays";
      ExpectRingGeometry(cherry);

      cherry.ShrinkFruit(seed);
      EXPECT_EQ(cherry.seedsAmount, n) << "a seed no longer on the ring changes nothing";
    }
    // The last seed: N reaches 0, it stays in the list and nothing moves.
    Seed* last = cherry.seeds[0].get();
    const engine::Vector3 at = last->transform().localPosition();
    const float radius = cherry.radius, henSpeed = cherry.henSpeed;
    cherry.ShrinkFruit(last);
    EXPECT_EQ(cherry.seedsAmount, 0);
    ASSERT_EQ(cherry.seeds.size(), 1u);
    EXPECT_EQ(cherry.seeds[0].get(), last);
    EXPECT_FLOAT_EQ(cherry.radius, radius);
    EXPECT_FLOAT_EQ(cherry.henSpeed, henSpeed);
    EXPECT_EQ(last->transform().localPosition(), at);
    engine::Destroy(cherry.gameObject());
    engine_.Step();
  }
}

struct BombCase {
  const char* name;
  int seeds;
  int bomb;
  std::vector<int> takenOutBefore;  // good seeds eaten earlier: no longer on the ring
  std::vector<int> eatenBad;        // bad seeds shot earlier: still on the ring, eaten
  std::vector<int> wormOut;         // bad seeds with a worm out
  std::set<int> taken;              // by original index
  int goodCounted;
  int wormsCounted;
};

// The bomb leaves the ring first; then it walks the closed ring, two seeds after its place
// and two before, skipping (but counting) eaten ones, and everything it takes leaves too.
TEST_F(ShrinkTest, BombTakesTwoEachWayInTheClosedRing) {
  const BombCase cases[] = {
      {"four around", 10, 0, {}, {}, {}, {1, 2, 9, 8}, 4, 0},
      {"a seed eaten before is out of the walk", 10, 0, {1, 9}, {}, {}, {2, 3, 8, 7}, 4, 0},
      {"an eaten bad seed still counts as a step", 10, 0, {}, {1}, {}, {2, 9, 8}, 3, 0},
      {"wraps past the end", 10, 9, {}, {}, {}, {0, 1, 8, 7}, 4, 0},
      {"a worm out is paid", 10, 5, {}, {}, {6}, {6, 7, 4, 3}, 3, 1},
      {"three seeds: each neighbour once", 3, 1, {}, {}, {}, {0, 2}, 2, 0},
  };
  for (const BombCase& t : cases) {
    SCOPED_TRACE(t.name);
    std::vector<Kind> types(static_cast<size_t>(t.seeds), Kind::Good);
    types[static_cast<size_t>(t.bomb)] = Kind::Bomb;
    for (int b : t.eatenBad) types[static_cast<size_t>(b)] = Kind::Bad;
    for (int w : t.wormOut) types[static_cast<size_t>(w)] = Kind::Bad;
    Shrink& cherry = RingOf(types);
    std::vector<Seed*> original;
    for (const auto& s : cherry.seeds) original.push_back(s.get());
    for (int e : t.takenOutBefore) {
      original[static_cast<size_t>(e)]->WasEaten();
      cherry.GoodSeedEaten();
      cherry.ShrinkFruit(original[static_cast<size_t>(e)]);
    }
    for (int b : t.eatenBad) original[static_cast<size_t>(b)]->WasEaten();
    for (int w : t.wormOut) original[static_cast<size_t>(w)]->seedState = State::Worm;
    const int before = cherry.SeedsLeft();
    const size_t ringBefore = cherry.seeds.size();
    Seed* bomb = original[static_cast<size_t>(t.bomb)];

    cherry.BombExplode(bomb);

    EXPECT_EQ(before - cherry.SeedsLeft(), t.goodCounted);
    EXPECT_EQ(3 - cherry.wormCounter, t.wormsCounted);
    // The last seed never leaves the list, even when N reaches 0.
    const auto left = static_cast<int32_t>(ringBefore - 1 - t.taken.size());
    EXPECT_EQ(cherry.seedsAmount, left);
    EXPECT_EQ(static_cast<int32_t>(cherry.seeds.size()), std::max(1, left));
    for (int i = 0; i < t.seeds; ++i) {
      if (i == t.bomb || Has(t.takenOutBefore, i)) continue;
      const bool onRing = std::any_of(cherry.seeds.begin(), cherry.seeds.end(), [&](const auto& s) {
        return s.get() == original[static_cast<size_t>(i)];
      });
      if (t.taken.count(i)) {
        EXPECT_EQ(original[static_cast<size_t>(i)]->seedState, State::Eaten) << "seed " << i;
        if (left > 0) {
          EXPECT_FALSE(onRing) << "seed " << i;
        }
      } else {
        EXPECT_TRUE(onRing) << "seed " << i;
      }
    }
    EXPECT_EQ(bomb->seedState, State::Default) << "the level run eats the bomb";
    ExpectRingGeometry(cherry);
    engine::Destroy(cherry.gameObject());
    engine_.Step();
  }
}

// The laser leaves the ring at once; its targets are counted and leave when its second is
// over, and their bursts go half a second later.
TEST_F(ShrinkTest, LaserTakesItsTargetsOutAfterOneSecond) {
  struct LaserCase {
    const char* name;
    std::vector<Kind> types;  // the laser is seed 0
    int targets;
    int goodCounted;
  };
  const LaserCase cases[] = {
      {"five of nine good seeds",
       {Kind::Laser, Kind::Good, Kind::Good, Kind::Good, Kind::Good, Kind::Good, Kind::Good, Kind::Good,
        Kind::Good, Kind::Good},
       5,
       5},
      {"no more targets than whole good and bad seeds",
       {Kind::Laser, Kind::Good, Kind::Bomb, Kind::Color, Kind::Bad},
       2,
       -1},
      {"nothing to aim at", {Kind::Laser, Kind::Bomb, Kind::Color}, 0, 0},
  };
  for (const LaserCase& t : cases) {
    SCOPED_TRACE(t.name);
    Shrink& cherry = RingOf(t.types);
    Seed* laser = cherry.seeds[0].get();
    const int before = cherry.SeedsLeft();
    const size_t ring = cherry.seeds.size() - 1;

    cherry.LaserHuyak(laser);
    EXPECT_EQ(cherry.seeds.size(), ring) << "the laser leaves the ring at once";
    EXPECT_EQ(CountBeams(), t.targets);
    EXPECT_EQ(cherry.SeedsLeft(), before) << "nothing is counted before the beams land";
    engine_.RunFrames(8);  // 1 s
    EXPECT_EQ(cherry.seeds.size(), ring - static_cast<size_t>(t.targets));
    if (t.goodCounted >= 0) {
      EXPECT_EQ(before - cherry.SeedsLeft(), t.goodCounted);
    }
    EXPECT_EQ(CountBeams(), 0);
    EXPECT_EQ(CountBursts(), t.targets);
    ExpectRingGeometry(cherry);
    engine_.RunFrames(5);
    EXPECT_EQ(CountBursts(), 0);
    engine::Destroy(cherry.gameObject());
    engine_.Step();
  }
}

// The ring spins at its own speed (no factor), the bird's pivot at the bird's present speed,
// and the insect runs round the present, shrunken rim.
TEST_F(ShrinkTest, MovementSpinsRingBirdAndInsectOnThePresentRadius) {
  content::LevelRecord r = Cherry(10);
  r.speed = 30;
  r.henSpeed = -50;
  r.speedMultiplicator = 3;
  Shrink& cherry = BuildCherry(r);
  engine::GameObject* bug = engine::Instantiate(kGoodInsectTemplate, nullptr);
  engine_.Step();
  cherry.insect = bug->GetComponent<Insect>();
  cherry.ShrinkFruit(cherry.seeds[0].get());
  cherry.ShrinkFruit(cherry.seeds[0].get());
  ASSERT_FLOAT_EQ(cherry.henSpeed, -50.0f * 1.4f);
  engine::Transform& ring = cherry.seedHolder->transform();
  engine::Transform& pivot = *cherry.henHolder->transform().parent();
  const float ring0 = ring.localRotation(), pivot0 = pivot.localRotation();
  cherry.UpdateMovement();
  EXPECT_FLOAT_EQ(ring.localRotation() - ring0, 30 * 0.125f);
  EXPECT_FLOAT_EQ(pivot.localRotation() - pivot0, -70 * 0.125f);
  const float fromCentre =
      engine::Vector3::Distance(bug->transform().position(), cherry.transform().position());
  EXPECT_NEAR(fromCentre, 1.5f * 0.8f, 1e-4f);
}

// A seed hanging on a stroke is drawn on the first frame with its stroke reaching the
// fruit's centre, and the stroke follows every shrink.
TEST_F(ShrinkTest, StrokesReachTheCentreAsTheRingShrinks) {
  Shrink& cherry = BuildCherry(Cherry(6));
  for (const auto& s : cherry.seeds) s->lineRend = s->gameObject()->AddComponent<engine::LineRenderer>();
  Seed* first = cherry.seeds[0].get();
  first->good->gameObject()->SetActive(false);  // the look a stroked seed keeps until it is drawn
  engine_.Step();
  EXPECT_TRUE(first->good->gameObject()->activeSelf()) << "drawn on the first frame";
  auto expectStrokes = [&] {
    for (size_t j = 0; j < cherry.seeds.size(); ++j) {
      const Seed& s = *cherry.seeds[j];
      ASSERT_EQ(s.lineRend->positionCount(), 2);
      EXPECT_EQ(s.lineRend->positions[0], engine::Vector3::zero());
      // In the seed's own frame: scaled back up, the stroke is exactly one radius long.
      EXPECT_NEAR(-s.lineRend->positions[1].y * s.transform().localScale().x, cherry.radius, 1e-4f);
    }
  };
  expectStrokes();
  cherry.ShrinkFruit(cherry.seeds[2].get());
  expectStrokes();
}

// After 2 s a bad seed still whole on the ring lets a worm out; with none the schedule ends.
TEST_F(ShrinkTest, WormsComeOutOfClosedBadSeedsOnTheRing) {
  for (bool anyBad : {true, false}) {
    SCOPED_TRACE(anyBad ? "bad seeds on the ring" : "no bad seed");
    content::LevelRecord r = Cherry(8);
    r.badSeedsAmount = anyBad ? 3 : 0;
    Shrink& cherry = BuildCherry(r, 12);
    engine_.RunFrames(15);
    const auto worms = [&] {
      return std::count_if(cherry.seeds.begin(), cherry.seeds.end(),
                           [](const auto& s) { return s->seedState == State::Worm; });
    };
    EXPECT_EQ(worms(), 0) << "none before 2 s";
    engine_.RunFrames(2);
    EXPECT_EQ(worms(), anyBad ? 1 : 0);
    EXPECT_EQ(cherry.wormSchedule.IsRunning(), anyBad);
    engine::Destroy(cherry.gameObject());
    engine_.Step();
  }
}

}  // namespace
