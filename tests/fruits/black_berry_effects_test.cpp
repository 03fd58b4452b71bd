// The blackberry's bomb, laser and regrowth, its movement and the bird's holder.

#include "black_berry_fixture.h"

#include "content/scenes/scene1_corn.h"
#include "engine/core/random.h"
#include "level/level.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

std::vector<Kind> AllRegrowing(int n) { return std::vector<Kind>(static_cast<size_t>(n), Kind::Respawn); }

// A drupelet the bird eats or a laser hits grows back; one a bomb takes stays gone.
TEST_F(BlackBerryTest, OnlyABombTakesADrupeletForGood) {
  struct Case {
    const char* name;
    bool regrows;
  };
  for (const Case& t : {Case{"bird", true}, Case{"laser", true}, Case{"bomb", false}}) {
    SCOPED_TRACE(t.name);
    BlackBerry& berry = Build(Ring(6));
    std::vector<Kind> types = AllRegrowing(6);
    types[0] = std::string(t.name) == "bomb" ? Kind::Bomb : Kind::Laser;
    Arrange(berry, types);
    Seed& drupelet = *berry.seeds[1];
    if (std::string(t.name) == "bird") {
      BirdEats(berry, 1);
    } else if (std::string(t.name) == "laser") {
      berry.seeds[0]->WasEaten();  // the laser out of the pool: all five drupelets are hit
      berry.LaserHuyak(berry.seeds[0].get());
      engine_.RunFrames(8);
      ASSERT_EQ(berry.SeedsLeft(), 0);
    } else {
      berry.BombExplode(berry.seeds[0].get());
      ASSERT_EQ(berry.SeedsLeft(), 1) << "four of the five taken";
    }
    ASSERT_NE(drupelet.seedState, State::Default);
    const int left = berry.SeedsLeft();
    engine_.RunFrames(kRegrowFrames + 1);
    EXPECT_EQ(drupelet.seedState, t.regrows ? State::Default : State::Eaten);
    EXPECT_EQ(drupelet.seedType, Kind::Respawn);
    EXPECT_EQ(berry.SeedsLeft() > left, t.regrows);
    Discard(berry);
  }
}

struct BombCase {
  const char* name;
  int bomb;
  std::vector<int> eatenBefore;  // by the bird: growing back
  std::vector<int> wormOut;      // bad seeds with a worm out
  std::set<int> taken;
  int goodCounted;
  int wormsCounted;
};

// A ring of ten; the bomb walks two seeds each way, skipping (but counting) seeds that are
// growing back.
TEST_F(BlackBerryTest, BombTakesTwoNeighboursEachWay) {
  const BombCase cases[] = {
      {"four around", 0, {}, {}, {1, 2, 9, 8}, 4, 0},
      {"growing neighbour still counts as a step", 0, {1}, {}, {2, 9, 8}, 3, 0},
      {"wraps past the end", 9, {}, {}, {0, 1, 8, 7}, 4, 0},
      {"worm out is paid", 5, {}, {6}, {3, 4, 6, 7}, 3, 1},
      {"nothing whole around", 5, {3, 4, 6, 7}, {}, {}, 0, 0},
  };
  for (const BombCase& t : cases) {
    SCOPED_TRACE(t.name);
    BlackBerry& berry = Build(Ring(10));
    std::vector<Kind> types = AllRegrowing(10);
    types[static_cast<size_t>(t.bomb)] = Kind::Bomb;
    for (int w : t.wormOut) types[static_cast<size_t>(w)] = Kind::Bad;
    Arrange(berry, types);
    for (int e : t.eatenBefore) BirdEats(berry, static_cast<size_t>(e));
    for (int w : t.wormOut) berry.seeds[static_cast<size_t>(w)]->seedState = State::Worm;
    berry.wormCounter = 3;
    const int before = berry.SeedsLeft();

    berry.BombExplode(berry.seeds[static_cast<size_t>(t.bomb)].get());

    EXPECT_EQ(before - berry.SeedsLeft(), t.goodCounted);
    EXPECT_EQ(3 - berry.wormCounter, t.wormsCounted);
    for (int i = 0; i < 10; ++i) {
      const State expected = t.taken.count(i) ? State::Eaten
                             : std::count(t.eatenBefore.begin(), t.eatenBefore.end(), i) != 0
                                 ? State::Respawn
                                 : State::Default;
      EXPECT_EQ(berry.seeds[static_cast<size_t>(i)]->seedState, expected) << "seed " << i;
    }
    EXPECT_EQ(berry.seeds[static_cast<size_t>(t.bomb)]->seedState, State::Default)
        << "the level run eats the bomb";
    // The bombed pieces fly for a second and go.
    EXPECT_EQ(CountObjects("Good"), 10 + static_cast<int>(t.taken.size()) - t.wormsCounted);
    engine_.RunFrames(9);
    EXPECT_EQ(CountObjects("Good"), 10);
    Discard(berry);
  }
}

// The laser aims at min(5, whole good, bad and regrowing seeds) targets among the whole
// seeds that are neither a bomb nor the UFO, counts when its second is over and is worth
// 3 for a bad target and 1 for any other.
TEST_F(BlackBerryTest, LaserAimsPastBombsAndTheUfo) {
  const std::vector<Kind> ring = {Kind::Laser, Kind::Bomb,    Kind::UFO,    Kind::Respawn,
                                  Kind::Bad,   Kind::Respawn, Kind::Freeze, Kind::Respawn};
  for (int draw = 0; draw < 12; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    BlackBerry& berry = Build(Ring(8));
    Arrange(berry, ring);
    engine::Random::InitState(draw * 77);
    const int32_t worth = berry.LaserHuyak(berry.seeds[0].get());
    berry.seeds[0]->WasEaten();
    EXPECT_EQ(CountObjects(kLaserBeamTemplate), 4) << "three drupelets and a bad seed are whole";
    engine_.RunFrames(7);
    EXPECT_EQ(berry.SeedsLeft(), 3) << "nothing is counted before the second is over";
    engine_.RunFrames(1);
    EXPECT_EQ(berry.seeds[1]->seedState, State::Default) << "the bomb is never aimed at";
    EXPECT_EQ(berry.seeds[2]->seedState, State::Default) << "the UFO is never aimed at";
    int regrowingHit = 0, otherHit = 0, badHit = 0;
    for (int i : {3, 5, 7}) regrowingHit += berry.seeds[static_cast<size_t>(i)]->seedState == State::Respawn;
    badHit = berry.seeds[4]->seedState == State::Eaten;
    otherHit = berry.seeds[6]->seedState == State::Eaten;
    const int laserHit = 4 - regrowingHit - badHit - otherHit;
    EXPECT_TRUE(laserHit == 0 || laserHit == 1) << "the laser may aim at itself, once";
    EXPECT_EQ(worth, 3 * badHit + regrowingHit + otherHit + laserHit);
    EXPECT_EQ(berry.SeedsLeft(), 3 - regrowingHit);
    EXPECT_EQ(CountObjects(kLaserBeamTemplate), 0);
    EXPECT_EQ(CountObjects(kLaserBurstTemplate), 4);
    engine_.RunFrames(4);
    EXPECT_EQ(CountObjects(kLaserBurstTemplate), 0);
    Discard(berry);
  }
}

// A drupelet the bird eats while the beam is on its way is counted by the bird only, and
// grows back once.
TEST_F(BlackBerryTest, LaserTargetEatenFirstCountsOnce) {
  BlackBerry& berry = Build(Ring(6));
  std::vector<Kind> types = AllRegrowing(6);
  types[0] = Kind::Laser;
  Arrange(berry, types);
  berry.seeds[0]->WasEaten();
  berry.LaserHuyak(berry.seeds[0].get());
  engine_.RunFrames(3);
  BirdEats(berry, 1);
  engine_.RunFrames(5);
  EXPECT_EQ(berry.SeedsLeft(), 0) << "five eaten, none twice";
  EXPECT_EQ(berry.seeds[1]->seedState, State::Respawn);
  engine_.RunFrames(kRegrowFrames + 8);
  EXPECT_EQ(berry.SeedsLeft(), 5) << "each drupelet grew back once";
}

TEST_F(BlackBerryTest, LaserWithNothingWholeShowsNoBeam) {
  BlackBerry& berry = Build(Ring(4));
  Arrange(berry, {Kind::Laser, Kind::Bomb, Kind::Respawn, Kind::Respawn});
  BirdEats(berry, 2);
  BirdEats(berry, 3);
  EXPECT_EQ(berry.LaserHuyak(berry.seeds[0].get()), 0);
  EXPECT_EQ(CountObjects(kLaserBeamTemplate), 0);
  engine_.RunFrames(8);
  EXPECT_EQ(berry.SeedsLeft(), 0);
  EXPECT_EQ(CountObjects(kLaserBurstTemplate), 0);
}

// Ring and bird turn at their own speeds (no speed factor as on some rings).
TEST_F(BlackBerryTest, MovementSpinsRingAndBird) {
  content::LevelRecord r = Ring(10);
  r.speed = 30;
  r.henSpeed = -50;
  BlackBerry& berry = Build(r);
  engine_.Step();
  engine::Transform& ring = berry.seedHolder->transform();
  engine::Transform& pivot = *berry.henHolder->transform().parent();
  const float ring0 = ring.localRotation(), pivot0 = pivot.localRotation();
  berry.UpdateMovement();
  EXPECT_FLOAT_EQ(ring.localRotation() - ring0, 30 * 0.125f);
  EXPECT_FLOAT_EQ(pivot.localRotation() - pivot0, -50 * 0.125f);
}

// The holder lands on the rim at the point nearest the bird, wherever the bird comes from.
TEST_F(BlackBerryTest, HenHolderFacesTheBird) {
  content::LevelRecord r = Ring(10);
  r.radius = 2;
  BlackBerry& berry = Build(r);
  berry.transform().SetPosition({0, 0.5f, 0});
  for (engine::Vector3 bird : {engine::Vector3{0, -4, 0}, {3, 0.5f, 0}, {-2, 2.5f, 0}, {1, 5, 0}}) {
    engine::Transform* holder = berry.GetHenHolder(bird);
    const engine::Vector3 centre{0, 0.5f, 0};
    const engine::Vector3 expected = centre + (bird - centre).Normalized() * 2.0f;
    EXPECT_NEAR(holder->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(holder->position().y, expected.y, 1e-4f);
  }
}

}  // namespace
