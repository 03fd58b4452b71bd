// The corn's bomb and laser, its movement, the bird's holder and the combo seed.

#include "corn_fixture.h"

#include "level/level.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

// The cast turns the int count into the vector's size, so n must not be negative.
std::vector<Kind> AllGood(int n) { return std::vector<Kind>(static_cast<size_t>(n), Kind::Good); }

// One row of the bomb test, with all indices on a ring of ten. The set taken lists only seeds the
// blast itself removes; seeds already in eatenBefore are left out of it. The two totals are the
// expected falls in SeedsLeft and wormCounter. With the bomb at 5 and a worm out at 6, the blast
// takes 3, 4, 6 and 7: three good seeds and one worm.
struct BombCase {
  const char* name;
  int bomb;
  std::vector<int> eatenBefore;
  std::vector<int> wormOut;  // bad seeds with a worm out
  std::vector<int> lasers;
  std::set<int> taken;
  int goodCounted;
  int wormsCounted;
};

// A ring of ten; the bomb walks two seeds each way, skipping (but counting) eaten ones.
TEST_F(CornTest, BombTakesTwoNeighboursEachWay) {
  const BombCase cases[] = {
      {"four around", 0, {}, {}, {}, {1, 2, 9, 8}, 4, 0},
      {"eaten neighbour still counts as a step", 0, {1}, {}, {}, {2, 9, 8}, 3, 0},
      {"wraps past the end", 9, {}, {}, {}, {0, 1, 8, 7}, 4, 0},
      {"worm out is paid", 5, {}, {6}, {}, {3, 4, 6, 7}, 3, 1},
      {"laser only removed", 5, {}, {}, {4}, {3, 4, 6, 7}, 3, 0},
      {"nothing left around", 5, {3, 4, 6, 7}, {}, {}, {}, 0, 0},
  };
  for (const BombCase& t : cases) {
    SCOPED_TRACE(t.name);
    Corn& corn = Build(Ring(10));
    std::vector<Kind> types = AllGood(10);
    types[static_cast<size_t>(t.bomb)] = Kind::Bomb;
    for (int w : t.wormOut) types[static_cast<size_t>(w)] = Kind::Bad;
    for (int l : t.lasers) types[static_cast<size_t>(l)] = Kind::Laser;
    Arrange(corn, types);
    // A seed's state and the corn's count of good seeds are kept by separate calls, so a good seed
    // eaten by hand needs both. This must come before the count is read below, or these seeds
    // would be charged to the bomb.
    for (int e : t.eatenBefore) {
      corn.seeds[static_cast<size_t>(e)]->WasEaten();
      corn.GoodSeedEaten();
    }
    for (int w : t.wormOut) corn.seeds[static_cast<size_t>(w)]->seedState = State::Worm;
    // The worm state above is set directly, so the counter is set by hand too. Its starting value
    // only has to exceed the one worm a row can lose, since the test compares the difference.
    corn.wormCounter = 3;
    const int before = corn.SeedsLeft();

    corn.BombExplode(corn.seeds[static_cast<size_t>(t.bomb)].get());

    EXPECT_EQ(before - corn.SeedsLeft(), t.goodCounted);
    EXPECT_EQ(3 - corn.wormCounter, t.wormsCounted);
    for (int i = 0; i < 10; ++i) {
      const bool gone = corn.seeds[static_cast<size_t>(i)]->seedState == State::Eaten;
      const bool expected = t.taken.count(i) || std::count(t.eatenBefore.begin(), t.eatenBefore.end(), i);
      EXPECT_EQ(gone, expected) << "seed " << i;
    }
    EXPECT_EQ(corn.seeds[static_cast<size_t>(t.bomb)]->seedState, State::Default)
        << "the level run eats the bomb";
    // Each row builds its own ring, so the old corn is destroyed and a frame is run before the
    // next one is built.
    engine::Destroy(corn.gameObject());
    engine_.Step();
  }
}

// The bombed pieces fly outward at 10 units a second for one second, then go.
TEST_F(CornTest, BombedPiecesFlyOutAndGo) {
  Corn& corn = RingStartingWith(10, Kind::Bomb);
  // Pieces are told from older objects by position: whatever is appended past this index during
  // the blast is a piece. No frame may run between the two readings, or other objects coming or
  // going would shift the range.
  const size_t objectsBefore = engine_.objects().size();
  corn.BombExplode(corn.seeds[0].get());
  std::vector<engine::GameObject*> pieces;
  for (size_t i = objectsBefore; i < engine_.objects().size(); ++i)
    pieces.push_back(engine_.objects()[i].get());
  ASSERT_EQ(pieces.size(), 4u);
  std::vector<float> start;
  const engine::Vector3 centre = corn.transform().position();
  // Pieces start out on the ring, not at its centre, so the test measures how much the distance
  // grows. Four frames of 0.125 s at 10 units a second add 5 units, provided the flight is
  // straight away from the centre.
  for (auto* p : pieces) start.push_back(engine::Vector3::Distance(p->transform().position(), centre));
  engine_.RunFrames(4);  // 0.5 s
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NEAR(engine::Vector3::Distance(pieces[i]->transform().position(), centre) - start[i], 5.0f, 0.05f);
  }
  ASSERT_EQ(CountObjects("Good"), 14) << "each piece is a copy of a seed's picture";
  // Nine frames make 1.125 s, just past the pieces' one second of life.
  engine_.RunFrames(5);
  EXPECT_EQ(CountObjects("Good"), 10) << "only the seeds' own pictures are left";
}

// The laser picks min(5, whole good and bad seeds) targets among everything still whole,
// counts nothing until its second is over, and is worth 3 for each bad target and 1 else.
TEST_F(CornTest, LaserTargetsAndCountsAfterOneSecond) {
  struct LaserCase {
    const char* name;
    int seeds;
    std::vector<int> bad;
    std::vector<int> eaten;
    // Expected number of beams. With seeds 1 to 7 of ten eaten, only 8 and 9 are whole besides the
    // laser, so two beams are fired; with every other seed eaten there are none, not even one at
    // the laser itself.
    size_t targets;
  };
  const LaserCase cases[] = {
      {"five of many", 10, {}, {}, 5},
      {"fewer whole seeds than five", 10, {}, {1, 2, 3, 4, 5, 6, 7}, 2},
      {"bad targets weigh three", 6, {1, 2, 3, 4, 5}, {}, 5},
      {"nothing left", 4, {}, {1, 2, 3}, 0},
  };
  for (const LaserCase& t : cases) {
    SCOPED_TRACE(t.name);
    Corn& corn = Build(Ring(t.seeds));
    std::vector<Kind> types = AllGood(t.seeds);
    types[0] = Kind::Laser;
    for (int b : t.bad) types[static_cast<size_t>(b)] = Kind::Bad;
    Arrange(corn, types);
    for (int e : t.eaten) {
      corn.seeds[static_cast<size_t>(e)]->WasEaten();
      corn.GoodSeedEaten();
    }
    const int left = corn.SeedsLeft();
    // The worth is fixed and returned at the moment of firing, while the seeds are marked and
    // counted only when the beams land. That is why it can be checked against the hits only
    // further down.
    const int32_t worth = corn.LaserHuyak(corn.seeds[0].get());
    corn.seeds[0]->WasEaten();  // as the level run does after firing
    EXPECT_EQ(CountObjects(kLaserBeamTemplate), static_cast<int>(t.targets));
    // Seven frames reach 0.875 s and the eighth reaches 1 s, so the two runs bracket the moment of
    // the hit.
    engine_.RunFrames(7);
    EXPECT_EQ(corn.SeedsLeft(), left) << "nothing is counted before the second is over";
    engine_.RunFrames(1);

    int goodHit = 0, badHit = 0;
    for (int i = 1; i < t.seeds; ++i) {
      const Seed& s = *corn.seeds[static_cast<size_t>(i)];
      // Seeds eaten before the shot are in the same state as those the beams hit, so they are left
      // out of the tally by index.
      if (s.seedState != State::Eaten || std::count(t.eaten.begin(), t.eaten.end(), i)) continue;
      (s.seedType == Kind::Bad ? badHit : goodHit)++;
    }
    // Seed 0 was eaten by hand above, so its state cannot tell whether a beam was aimed at it. A
    // target missing from the tally must be the laser itself. In the row with five bad seeds, the
    // worth is 15 if all five are hit, or 4 x 3 + 1 = 13 if the laser is one of the targets.
    const int laserHit = static_cast<int>(t.targets) - goodHit - badHit;
    EXPECT_TRUE(laserHit == 0 || laserHit == 1) << "the laser may aim at itself, once";
    EXPECT_EQ(worth, 3 * badHit + goodHit + laserHit);
    // Bad targets and the laser add to the worth but do not lower the count of good seeds.
    EXPECT_EQ(corn.SeedsLeft(), left - goodHit);
    EXPECT_EQ(CountObjects(kLaserBeamTemplate), 0);
    EXPECT_EQ(CountObjects(kLaserBurstTemplate), static_cast<int>(t.targets));
    engine_.RunFrames(4);
    EXPECT_EQ(CountObjects(kLaserBurstTemplate), 0);
    engine::Destroy(corn.gameObject());
    engine_.Step();
  }
}

// A target the bird eats while the beam is on its way is counted by the bird only.
TEST_F(CornTest, LaserTargetEatenFirstCountsOnce) {
  Corn& corn = RingStartingWith(6, Kind::Laser);
  corn.LaserHuyak(corn.seeds[0].get());
  corn.seeds[0]->WasEaten();
  engine_.RunFrames(3);
  for (int i = 1; i < 6; ++i) {
    corn.seeds[static_cast<size_t>(i)]->WasEaten();
    corn.GoodSeedEaten();
  }
  ASSERT_EQ(corn.SeedsLeft(), 0);
  // Nine frames in all carry the beams past their one second. The five good seeds were already
  // counted one by one, so a second count on landing would show as a change from 0.
  engine_.RunFrames(6);
  EXPECT_EQ(corn.SeedsLeft(), 0);
}

TEST_F(CornTest, MovementSpinsRingBirdAndInsect) {
  content::LevelRecord r = Ring(10);
  r.speed = 30;
  r.henSpeed = -50;
  Corn& corn = Build(r);
  corn.speedMultiplicator = 0.5f;
  // A frame is run first and the angles are read after it, so that the differences below hold only
  // the single direct call to UpdateMovement.
  engine_.Step();
  engine::Transform& ring = corn.seedHolder->transform();
  engine::Transform& pivot = *corn.henHolder->transform().parent();
  const float ring0 = ring.localRotation(), pivot0 = pivot.localRotation();
  corn.UpdateMovement();
  // The multiplier slows the ring alone: 30 x 0.5 x 0.125 gives 1.875 degrees, while the bird's
  // pivot turns its full -6.25.
  EXPECT_FLOAT_EQ(ring.localRotation() - ring0, 30 * 0.5f * 0.125f);
  EXPECT_FLOAT_EQ(pivot.localRotation() - pivot0, -50 * 0.125f);
}

// The holder lands on the rim at the point nearest the bird, wherever the bird comes from.
TEST_F(CornTest, HenHolderFacesTheBird) {
  content::LevelRecord r = Ring(10);
  r.radius = 2;
  Corn& corn = Build(r);
  // With the centre off the origin, a holder placed relative to the world instead of the corn
  // would miss the expected point.
  corn.transform().SetPosition({0, 0.5f, 0});
  for (engine::Vector3 bird : {engine::Vector3{0, -4, 0}, {3, 0.5f, 0}, {-2, 2.5f, 0}, {1, 5, 0}}) {
    engine::Transform* holder = corn.GetHenHolder(bird);
    const engine::Vector3 centre{0, 0.5f, 0};
    const engine::Vector3 expected = centre + (bird - centre).Normalized() * 2.0f;
    EXPECT_NEAR(holder->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(holder->position().y, expected.y, 1e-4f);
  }
}

TEST_F(CornTest, NextComboSeedIsTheNextWholeGoodOne) {
  Corn& corn = Build(Ring(6));
  Arrange(corn, {Kind::Good, Kind::Bad, Kind::Good, Kind::Bomb, Kind::Good, Kind::Good});
  corn.seeds[2]->WasEaten();
  // From seed 0 the search passes a bad seed, an eaten good one and a bomb before it stops at 4.
  EXPECT_EQ(corn.GetNextComboSeed(corn.seeds[0].get()), corn.seeds[4].get());
  EXPECT_EQ(corn.GetNextComboSeed(corn.seeds[5].get()), corn.seeds[0].get()) << "wraps";
  for (int i : {0, 4, 5}) corn.seeds[static_cast<size_t>(i)]->WasEaten();
  // The bad seed and the bomb are still whole here, yet neither is offered in place of a good
  // seed.
  EXPECT_EQ(corn.GetNextComboSeed(corn.seeds[0].get()), nullptr);
}

// What a seed shows depends on its kind alone, not on the kinds it was before: a seed that was
// a UFO and turned good carries no saucer over its kernel.
TEST_F(CornTest, ASeedShowsOnlyTheLookOfItsPresentKind) {
  const std::vector<Kind> kinds{Kind::Good,  Kind::Bad, Kind::Bomb,   Kind::Laser,
                                Kind::Color, Kind::UFO, Kind::Freeze, Kind::Fire};
  Corn& corn = Build(Ring(2));
  Seed& seed = *corn.seeds[0];
  auto shown = [&seed] {
    std::string parts;
    // A part that is missing or switched off adds nothing, so two looks are equal exactly when the
    // same parts are on.
    auto mark = [&parts](const char* name, const engine::GameObject* o) {
      if (o && o->activeSelf()) parts += std::string(name) + " ";
    };
    mark("good", seed.good ? seed.good->gameObject() : nullptr);
    mark("bad", seed.bad ? seed.bad->gameObject() : nullptr);
    mark("detonator", seed.detonator ? seed.detonator->gameObject() : nullptr);
    mark("bomb", seed.bomb ? seed.bomb->gameObject() : nullptr);
    mark("laser", seed.laser ? seed.laser->gameObject() : nullptr);
    mark("colour", seed.color ? seed.color->gameObject() : nullptr);
    mark("UFO", seed.UFO ? seed.UFO->gameObject() : nullptr);
    mark("freeze", seed.freeze.get());
    mark("fire", seed.fire.get());
    return parts;
  };
  for (Kind to : kinds) {
    seed.InitType(to);
    const std::string fresh = shown();
    EXPECT_FALSE(fresh.empty()) << "kind " << static_cast<int>(to) << " shows nothing";
    // Every ordered pair of kinds is tried, including a kind followed by itself. A saucer left on
    // after UFO would add its name to the string and break the match with the look recorded above.
    for (Kind from : kinds) {
      seed.InitType(from);
      seed.InitType(to);
      EXPECT_EQ(shown(), fresh) << "kind " << static_cast<int>(to) << " after " << static_cast<int>(from);
    }
  }
}

}  // namespace
