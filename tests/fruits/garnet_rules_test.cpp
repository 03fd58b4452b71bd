// The garnet's ring clearing, bombs, lasers, colour-switch counters, combo seed and worms.

#include "garnet_fixture.h"

#include "content/scenes/scene1_corn.h"
#include "level/level.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

// GoodSeedEaten gets no index, so the seed is marked eaten first and callers stay on the current
// ring. To reach an inner ring, a test eats every good seed of the outer rings in order, so the
// garnet moves inward by its own rule instead of having currentRow set by hand.
void EatGood(Garnet& g, int32_t index) {
  g.seeds[static_cast<size_t>(index)]->WasEaten();
  g.GoodSeedEaten();
}

// The last good seed of a ring drops what is left of it, steps the bird in and makes the next
// ring current; on the last ring the bird steps in but the ring stays.
TEST_F(GarnetTest, EmptyRingFallsAwayAndTheBirdStepsIn) {
  struct ClearCase {
    const char* name;
    std::vector<int32_t> rings;
    int32_t current;
    // The row expected after clearing. The last ring has nothing further in, so its case has 2 for
    // both current and next.
    int32_t next;
  };
  const ClearCase cases[] = {
      {"outer ring", {6, 6, 6}, 0, 1}, {"middle ring", {6, 6, 6}, 1, 2}, {"last ring", {6, 6, 6}, 2, 2}};
  for (const ClearCase& t : cases) {
    SCOPED_TRACE(t.name);
    Garnet& g = Build(Rings(t.rings));
    const int32_t s0 = g.RingStart(t.current);
    std::vector<Kind> types(18, Kind::Good);
    // One bad seed leaves five good ones on the ring under test. The rings outside it are all
    // good, so clearing them drops no loose piece that could blur the object count further down.
    types[static_cast<size_t>(s0 + 2)] = Kind::Bad;
    Arrange(g, types);
    for (int32_t r = 0; r < t.current; ++r) {
      for (int32_t x = g.RingStart(r); x < g.RingEnd(r); ++x) EatGood(g, x);
    }
    ASSERT_EQ(g.currentRow, t.current);
    const float holderY = g.henHolder->transform().localPosition().y;
    const int left = g.SeedsLeft();
    // Four good seeds go here (places 0, 1, 3 and 4 of the ring), and place 5 is held back. This
    // shows that the ring waits for its last good seed and that the bad seed at place 2 does not
    // hold it up.
    for (int32_t x = s0; x < s0 + 5; ++x) {
      if (x != s0 + 2) EatGood(g, x);
    }
    EXPECT_EQ(g.currentRow, t.current) << "one good seed is still on the ring";
    // Counted just before the last good seed, so the only difference afterwards is the piece of
    // the bad seed that falls with the ring.
    const size_t objectsBefore = engine_.objects().size();
    EatGood(g, s0 + 5);

    EXPECT_EQ(g.SeedsLeft(), left - 5);
    EXPECT_EQ(g.currentRow, t.next);
    EXPECT_EQ(g.seeds[static_cast<size_t>(s0 + 2)]->seedState, State::Eaten)
        << "the bad seed falls with its ring";
    // One step in is 1.1 * 0.5 = 0.55. It is expected in the last-ring case too, although
    // currentRow stays at 2 there.
    EXPECT_NEAR(g.henHolder->transform().localPosition().y, holderY + 1.1f * 0.5f, 1e-5f);
    // The middle follows the row, not the step: row 1 gives 2.3 * 1.5 = 3.45 and row 2 gives 2.3,
    // so clearing the last ring leaves it at 2.3.
    EXPECT_NEAR(g.middle->transform().localScale().x, 2.3f * (2 - 0.5f * static_cast<float>(t.next)), 1e-5f);
    for (int32_t x = g.RingStart(t.next); x < g.RingEnd(t.next); ++x)
      EXPECT_TRUE(g.seeds[static_cast<size_t>(x)]->isOnTopRadius);
    // The ring beyond the new current one must not be marked as top yet. With next at 2 there is
    // no such ring, and RingStart would be asked for a fourth one.
    if (t.next + 1 < 3) {
      EXPECT_FALSE(g.seeds[static_cast<size_t>(g.RingStart(t.next + 1))]->isOnTopRadius);
    }

    // The bad seed's loose piece falls down the screen for half a second, then goes.
    ASSERT_EQ(engine_.objects().size(), objectsBefore + 1);
    // The piece was created last, so it is at the back of the list. The Ref turns false once the
    // object is destroyed, which the checks below rely on.
    engine::Ref<engine::GameObject> piece = engine_.objects().back().get();
    const float y0 = piece->transform().position().y;
    engine_.Step();
    EXPECT_NEAR(piece->transform().position().y, y0 - 10 * 0.125f, 1e-4f);
    // With the step above this makes four frames of 0.125 s, exactly half a second. The piece is
    // still there then and goes on the fifth frame.
    engine_.RunFrames(3);
    EXPECT_TRUE(piece) << "gone before its half second and one frame";
    engine_.Step();
    EXPECT_FALSE(piece);
    engine::Destroy(g.gameObject());
    engine_.Step();
  }
}

// One bomb on a freshly arranged garnet. All seed numbers run through the whole fruit from the
// outermost ring in: with rings 10, 8, 6 the second ring is 10 to 17.
struct BombCase {
  const char* name;
  std::vector<int32_t> rings;
  int32_t current;
  int bomb;
  std::vector<int> eatenBefore;
  std::vector<int> wormOut;  // bad seeds with a worm out
  // Seeds that must be gone after the blast. The bomb is normally absent because BombExplode
  // leaves its state alone; on a one-seed ring every step wraps back to seed 0, so there the bomb
  // takes itself.
  std::set<int> taken;
  int wormsCounted;
  int32_t currentAfter;
};

// On the current ring a bomb takes a-3 .. a+2, on the next ring in the three seeds round its
// projected place, each ring wrapping on itself; good ones are booked to their own ring.
TEST_F(GarnetTest, BombTakesItsRingAndTheNextOneIn) {
  // In the first case bomb 5 takes 2, 3, 4, 6 and 7 on its own ring. Halfway round ten seeds is
  // place 4 of eight, seed 14, so 13, 14 and 15 go as well. Bomb 0 shows the wrap on both rings:
  // 7, 8, 9 before it, and 17 beside 10.
  const BombCase cases[] = {
      {"middle of the outer ring", {10, 8, 6}, 0, 5, {}, {}, {2, 3, 4, 6, 7, 13, 14, 15}, 0, 0},
      {"at the ring's start", {10, 8, 6}, 0, 0, {}, {}, {1, 2, 7, 8, 9, 10, 11, 17}, 0, 0},
      {"at the ring's end", {10, 8, 6}, 0, 9, {}, {}, {0, 1, 6, 7, 8, 10, 16, 17}, 0, 0},
      {"last ring only", {10, 8, 8}, 2, 21, {}, {}, {18, 19, 20, 22, 23}, 0, 2},
      {"eaten neighbour is not taken again", {10, 8, 6}, 0, 5, {4}, {}, {2, 3, 6, 7, 13, 14, 15}, 0, 0},
      {"worm out is paid", {10, 8, 6}, 0, 5, {}, {6}, {2, 3, 4, 6, 7, 13, 14, 15}, 1, 0},
      {"one-seed ring wraps onto the bomb", {1}, 0, 0, {}, {}, {0}, 0, 0},
      {"bomb empties its ring", {6, 6}, 0, 0, {}, {}, {1, 2, 3, 4, 5, 6, 7, 11}, 0, 1},
  };
  for (const BombCase& t : cases) {
    SCOPED_TRACE(t.name);
    Garnet& g = Build(Rings(t.rings));
    std::vector<Kind> types(g.seeds.size(), Kind::Good);
    types[static_cast<size_t>(t.bomb)] = Kind::Bomb;
    for (int w : t.wormOut) types[static_cast<size_t>(w)] = Kind::Bad;
    Arrange(g, types);
    for (int32_t r = 0; r < t.current; ++r) {
      for (int32_t x = g.RingStart(r); x < g.RingEnd(r); ++x) EatGood(g, x);
    }
    for (int e : t.eatenBefore) EatGood(g, e);
    // Set after Arrange and the earlier eating, so the blast is the first thing to meet the worm.
    // The counter starts at a known 3, and each worm taken must lower it by one.
    for (int w : t.wormOut) g.seeds[static_cast<size_t>(w)]->seedState = State::Worm;
    g.wormCounter = 3;
    const std::vector<int32_t> before = g.goodSeedsOnRadiuses;
    const int left = g.SeedsLeft();
    // The states before the blast tell seeds it took from those that were already eaten, which
    // must not be counted a second time.
    std::vector<State> states;
    for (const auto& s : g.seeds) states.push_back(s->seedState);

    g.BombExplode(g.seeds[static_cast<size_t>(t.bomb)].get());

    std::vector<int32_t> takenPerRing(t.rings.size(), 0);
    int goodTaken = 0;
    for (size_t i = 0; i < g.seeds.size(); ++i) {
      const bool wasThere = states[i] != State::Eaten;
      const bool gone = g.seeds[i]->seedState == State::Eaten;
      const bool taken = t.taken.count(static_cast<int>(i)) > 0;
      if (!wasThere) continue;
      // Only good seeds are booked. In the worm case eight seeds go but seed 6 is bad, so
      // SeedsLeft drops by 7. The tally comes before the skip below, so seeds of a ring the bomb
      // empties are still counted.
      if (taken && types[i] == Kind::Good) {
        ++goodTaken;
        ++takenPerRing[static_cast<size_t>(g.RingOf(static_cast<int32_t>(i)))];
      }
      // A ring emptied by the bomb falls as a whole; elsewhere exactly the neighbours go.
      if (g.RingOf(static_cast<int32_t>(i)) < t.currentAfter && t.currentAfter != t.current) continue;
      EXPECT_EQ(gone, taken) << "seed " << i;
    }
    EXPECT_EQ(left - g.SeedsLeft(), goodTaken);
    // The total alone would not notice a seed booked to the wrong ring. When the bomb empties its
    // ring of six, ring 0 must lose 5 and ring 1 must lose 3.
    for (size_t r = 0; r < t.rings.size(); ++r)
      EXPECT_EQ(before[r] - g.goodSeedsOnRadiuses[r], takenPerRing[r]) << "ring " << r;
    EXPECT_EQ(3 - g.wormCounter, t.wormsCounted);
    EXPECT_EQ(g.currentRow, t.currentAfter);
    engine::Destroy(g.gameObject());
    engine_.Step();
  }
}

// The laser aims only at the current ring, at most five seeds, and counts after its second.
TEST_F(GarnetTest, LaserAimsAtTheCurrentRing) {
  struct LaserCase {
    const char* name;
    std::vector<int> eatenOnRing1;
    size_t targets;
  };
  const LaserCase cases[] = {
      {"five of many", {}, 5},
      {"fewer whole seeds than five", {9, 10, 11, 12, 13}, 2},
      {"nothing left to aim at", {9, 10, 11, 12, 13, 14, 15}, 0},
  };
  for (const LaserCase& t : cases) {
    SCOPED_TRACE(t.name);
    // Seed 8 is the first of ring 1, which leaves seven good seeds, 9 to 15, to aim at. Eating
    // five of them leaves two targets, and eating all seven leaves none.
    Garnet& g = BuildArranged({8, 8}, {{8, Kind::Laser}});
    for (int32_t x = 0; x < 8; ++x) EatGood(g, x);
    ASSERT_EQ(g.currentRow, 1);
    for (int e : t.eatenOnRing1) EatGood(g, e);
    const int left = g.SeedsLeft();
    g.LaserHuyak(g.seeds[8].get());
    // The laser is still whole while LaserHuyak picks its targets, which is why it can pick
    // itself. Marking it eaten before firing would test a different order from the one in play.
    g.seeds[8]->WasEaten();  // as the level run does after firing
    EXPECT_EQ(CountObjects(kLaserBeamTemplate), static_cast<int>(t.targets));
    // Seven frames are 0.875 s; the eighth completes the second.
    engine_.RunFrames(7);
    EXPECT_EQ(g.SeedsLeft(), left) << "nothing is counted before the second is over";
    engine_.RunFrames(1);
    int hit = 0;
    for (int32_t x = 9; x < 16; ++x) {
      const bool before = std::count(t.eatenOnRing1.begin(), t.eatenOnRing1.end(), x) > 0;
      // The laser's own seed is outside this range, so if it aimed at itself, five beams give only
      // four hits. Beams and bursts still match the number of targets, while SeedsLeft drops by
      // the hits alone.
      hit += !before && g.seeds[static_cast<size_t>(x)]->seedState == State::Eaten;
    }
    EXPECT_TRUE(hit == static_cast<int>(t.targets) || hit + 1 == static_cast<int>(t.targets))
        << "the laser may aim at itself, once";
    EXPECT_EQ(g.SeedsLeft(), left - hit);
    EXPECT_EQ(CountObjects(kLaserBurstTemplate), static_cast<int>(t.targets));
    engine_.RunFrames(4);
    EXPECT_EQ(CountObjects(kLaserBurstTemplate), 0);
    engine::Destroy(g.gameObject());
    engine_.Step();
  }
}

// The colour switch books each converted seed to its own ring; a converted seed left uneaten
// on the current ring empties it when it turns bad again.
TEST_F(GarnetTest, ColourCountersBookTheSeedsOwnRing) {
  Garnet& g = BuildArranged({6, 6}, {{0, Kind::Bad}, {7, Kind::Bad}});
  ASSERT_EQ(g.goodSeedsOnRadiuses, (std::vector<int32_t>{5, 5}));
  for (int x : {0, 7}) {
    // Turning the seed and booking it are two separate calls, and both are needed:
    // IncreaseSeedCounter brings the rings from 5 and 5 to 6 and 6. On the way back ConvertOut
    // likewise comes before DecreaseSeedCounter.
    g.seeds[static_cast<size_t>(x)]->ConvertIn();
    g.IncreaseSeedCounter(g.seeds[static_cast<size_t>(x)].get());
  }
  EXPECT_EQ(g.goodSeedsOnRadiuses, (std::vector<int32_t>{6, 6}));
  EXPECT_EQ(g.SeedsLeft(), 12);
  for (int32_t x = 1; x < 6; ++x) EatGood(g, x);
  EXPECT_EQ(g.currentRow, 0) << "the converted seed still counts";
  g.seeds[7]->ConvertOut();
  g.DecreaseSeedCounter(g.seeds[7].get());
  EXPECT_EQ(g.goodSeedsOnRadiuses, (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(g.currentRow, 0);
  // Seed 0 is the last one booked to ring 0. Uncounting it takes the ring from 1 to 0, which
  // clears it just as eating would, and seed 0, bad again, falls with it. The five good seeds of
  // ring 1 remain.
  g.seeds[0]->ConvertOut();
  g.DecreaseSeedCounter(g.seeds[0].get());
  EXPECT_EQ(g.currentRow, 1);
  EXPECT_EQ(g.seeds[0]->seedState, State::Eaten);
  EXPECT_EQ(g.SeedsLeft(), 5);
}

TEST_F(GarnetTest, NextComboSeedWalksAcrossRings) {
  Garnet& g = BuildArranged({4, 4}, {{3, Kind::Bad}, {4, Kind::Bomb}});
  // From seed 2 the walk passes the bad seed 3 and the bomb 4, crosses into the next ring and
  // stops at 5.
  EXPECT_EQ(g.GetNextComboSeed(g.seeds[2].get()), g.seeds[5].get());
  EXPECT_EQ(g.GetNextComboSeed(g.seeds[7].get()), g.seeds[0].get()) << "wraps";
  // WasEaten alone leaves the ring counters untouched, so no ring is cleared here. Seed 7 is then
  // the only good one left, and the walk must give null instead of returning its own starting
  // seed.
  for (int x : {0, 1, 2, 5, 6}) g.seeds[static_cast<size_t>(x)]->WasEaten();
  EXPECT_EQ(g.GetNextComboSeed(g.seeds[7].get()), nullptr);
}

// Worms come only out of the rings the bird has reached, and the schedule waits its two
// seconds again after every cleared ring.
TEST_F(GarnetTest, WormsComeFromReachedRingsOnly) {
  Garnet& g = BuildArranged({6, 6}, {{2, Kind::Bad}, {8, Kind::Bad}, {10, Kind::Bad}});
  g.wormCounter = 3;
  auto wormsOut = [&] {
    std::vector<int> out;
    for (size_t i = 0; i < g.seeds.size(); ++i) {
      if (g.seeds[i]->seedState == State::Worm) out.push_back(static_cast<int>(i));
    }
    return out;
  };
  // Fifteen frames are 1.875 s, and the sixteenth reaches the two seconds. Seed 2 is the only bad
  // seed on ring 0, so the pick is certain.
  engine_.RunFrames(15);
  EXPECT_TRUE(wormsOut().empty()) << "before the first two seconds";
  engine_.RunFrames(1);
  EXPECT_EQ(wormsOut(), std::vector<int>{2});
  ASSERT_EQ(g.badSeeds.size(), 1u) << "only ring 0's bad seeds are kept for the colour switch";
  EXPECT_EQ(g.badSeeds[0].get(), g.seeds[2].get());

  for (int32_t x : {0, 1, 3, 4, 5}) EatGood(g, x);
  ASSERT_EQ(g.currentRow, 1);
  engine_.RunFrames(15);
  // badSeeds is refilled when the schedule looks, not when the ring clears, so it still holds ring
  // 0's single entry until the new two seconds are over.
  EXPECT_EQ(g.badSeeds.size(), 1u) << "the new schedule has not looked yet";
  engine_.RunFrames(1);
  ASSERT_EQ(g.badSeeds.size(), 2u);
  EXPECT_EQ(g.badSeeds[0].get(), g.seeds[8].get());
  EXPECT_EQ(g.badSeeds[1].get(), g.seeds[10].get());
  const std::vector<int> out = wormsOut();
  ASSERT_EQ(out.size(), 1u);
  // Either bad seed of the new ring may be picked. Seed 2 no longer shows a worm, because it fell
  // with its ring.
  EXPECT_TRUE(out[0] == 8 || out[0] == 10);
}

TEST_F(GarnetTest, HenHolderFacesTheBird) {
  Garnet& g = Build(Rings({8, 6}));
  // Moved off the origin so that a direction measured from the world's centre instead of the
  // fruit's would fail.
  g.transform().SetPosition({0, 0.5f, 0});
  for (engine::Vector3 bird : {engine::Vector3{0, -4, 0}, {3, 0.5f, 0}, {-2, 2.5f, 0}}) {
    engine::Transform* holder = g.GetHenHolder(bird);
    const engine::Vector3 centre{0, 0.5f, 0};
    // The bird's distance must not matter, only its direction: birds 4.5, 3 and about 2.83 away
    // all put the holder 2 from the centre. The bird at (0, -4) gives (0, -1.5), and the one at
    // (3, 0.5) gives (2, 0.5).
    const engine::Vector3 expected = centre + (bird - centre).Normalized() * 2.0f;
    EXPECT_NEAR(holder->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(holder->position().y, expected.y, 1e-4f);
  }
}

}  // namespace
