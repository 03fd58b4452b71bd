// The hazelnut and the almond in the real level scene: a closed hazelnut of the current ring
// loses the level and an open one is eaten; a cleared ring flings all its nuts outward and
// the bird steps in; a closed almond only cracks open on the first peck, even a bad one; a
// bomb counts a closed good neighbour as eaten; careful taps win every level of both blocks.

#include "tests/content/levels/level_play_fixture.h"

#include "fruits/almond.h"
#include "fruits/almond_seed.h"
#include "fruits/hazelnut.h"
#include "fruits/hazelnut_seed.h"
#include "level/hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ST = Seed::SeedType;
using SS = Seed::SeedState;

class NutPlayTest : public LevelPlayTest {
 protected:
  static bool Lost(Gameplay& g) { return g.hud->failed->currentStateName() == "Base Layer.Completed"; }

  // The last seed of `type` on the fruit, or null.
  static Seed* LastOf(Level& fruit, ST type) {
    Seed* found = nullptr;
    for (const auto& s : fruit.seeds) {
      if (s->seedType == type) found = s.get();
    }
    return found;
  }

  static int32_t RingOfSeed(Garnet& g, const Seed& s) {
    for (size_t i = 0; i < g.seeds.size(); ++i) {
      if (g.seeds[i].get() == &s) return g.RingOf(static_cast<int32_t>(i));
    }
    return -1;
  }
};

TEST_F(NutPlayTest, HazelnutLosesOnAClosedShellOfTheCurrentRingAndEatsAnOpenOne) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "open shell" : "closed shell");
    Gameplay& g = StartLevel(200);
    auto* hazelnut = dynamic_cast<Hazelnut*>(g.GetCurrentLevel());
    ASSERT_NE(hazelnut, nullptr);
    Seed* nut = WholeGoodShell(*hazelnut, open, [&](const Seed& s) { return RingOfSeed(*hazelnut, s) == 0; });
    ASSERT_NE(nut, nullptr);
    const int left = hazelnut->SeedsLeft();
    InFrame([&] { g.SeedPecked(nut); });
    engine_.RunFrames(2);
    EXPECT_EQ(Lost(g), !open);
    EXPECT_EQ(nut->seedState, open ? SS::Eaten : SS::Default);
    EXPECT_EQ(hazelnut->SeedsLeft(), open ? left - 1 : left);
  }
}

// Eaten and uneaten nuts alike leave the cleared ring, each flying away from the centre
// while it spins, and are gone after half a second; the bird steps one ring inward.
TEST_F(NutPlayTest, HazelnutClearedRingFlingsAllItsNutsOutwardAndTheBirdStepsIn) {
  Gameplay& g = StartLevel(200);
  auto* hazelnut = dynamic_cast<Hazelnut*>(g.GetCurrentLevel());
  ASSERT_NE(hazelnut, nullptr);
  const engine::Vector3 holder0 = hazelnut->henHolder->transform().localPosition();
  std::vector<engine::Ref<engine::GameObject>> bodies;
  std::vector<float> distances, turns;
  const engine::Vector3 centre = hazelnut->transform().position();
  InFrame([&] {
    for (int32_t x = hazelnut->RingStart(0); x < hazelnut->RingEnd(0); ++x) {
      auto* nut = dynamic_cast<HazelnutSeed*>(hazelnut->seeds[static_cast<size_t>(x)].get());
      ASSERT_NE(nut, nullptr);
      bodies.push_back(nut->body->gameObject());
    }
    for (int32_t x = hazelnut->RingStart(0); x < hazelnut->RingEnd(0); ++x) {
      Seed& s = *hazelnut->seeds[static_cast<size_t>(x)];
      if (s.seedType != ST::Good || s.seedState != SS::Default) continue;
      s.WasEaten();
      hazelnut->GoodSeedEaten();
    }
  });
  EXPECT_EQ(hazelnut->currentRow, 1);
  EXPECT_NEAR(hazelnut->henHolder->transform().localPosition().y - holder0.y, 1.1f * hazelnut->radiusShift,
              1e-4f);
  for (const auto& b : bodies) {
    ASSERT_TRUE(b);
    distances.push_back((b->transform().position() - centre).Length());
    turns.push_back(b->transform().rotation());
  }
  engine_.RunFrames(2);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE("nut " + std::to_string(i));
    ASSERT_TRUE(bodies[i]);
    EXPECT_GT((bodies[i]->transform().position() - centre).Length(), distances[i] + 2 * 5 * kDt * 0.9f);
    EXPECT_GT(std::abs(bodies[i]->transform().rotation() - turns[i]), 2 * 30 * kDt * 0.9f);
  }
  engine_.RunFrames(4);
  for (const auto& b : bodies) EXPECT_FALSE(b) << "a flung nut is still there after 0.5 s";
  EXPECT_FALSE(Lost(g));
}

// A hazelnut bomb takes the garnet's neighbours, counted as the garnet counts them, and they
// burst where they sit in the same frame: no loose piece flies.
TEST_F(NutPlayTest, HazelnutBombBurstsItsNeighboursOnTheSpot) {
  Gameplay& g = StartLevel(203);
  auto* hazelnut = dynamic_cast<Hazelnut*>(g.GetCurrentLevel());
  ASSERT_NE(hazelnut, nullptr);
  Seed* bomb = LastOf(*hazelnut, ST::Bomb);
  ASSERT_NE(bomb, nullptr);
  for (int i = 0; i < 200 && !bomb->IsOpened(); ++i) engine_.Step();
  ASSERT_TRUE(bomb->IsOpened());
  std::vector<engine::Vector3> before;
  for (const auto& s : hazelnut->seeds) before.push_back(s->transform().localPosition());
  std::vector<int> wholeBefore;
  for (size_t i = 0; i < hazelnut->seeds.size(); ++i) {
    if (hazelnut->seeds[i]->seedState == SS::Default) wholeBefore.push_back(static_cast<int>(i));
  }
  const int left = hazelnut->SeedsLeft();
  InFrame([&] { g.SeedPecked(bomb); });
  int burst = 0, goodBurst = 0;
  for (int i : wholeBefore) {
    auto* nut = dynamic_cast<HazelnutSeed*>(hazelnut->seeds[static_cast<size_t>(i)].get());
    if (nut == bomb || nut->seedState != SS::Eaten) continue;
    ++burst;
    goodBurst += nut->seedType == ST::Good;
    EXPECT_NE(nut->body->Current(0).name.find("disappear"), std::string_view::npos) << "nut " << i;
    EXPECT_EQ(nut->body->transform().parent(), &nut->transform()) << "nut " << i << " left its place";
  }
  EXPECT_EQ(burst, 5 + 3) << "two after the bomb and three before on its own ring, three on the next one in";
  EXPECT_EQ(hazelnut->SeedsLeft(), left - goodBurst);
  EXPECT_FALSE(Lost(g));
}

// A beam that hits a good almond still in its hull counts it, as a bomb does.
TEST_F(NutPlayTest, AlmondLaserCountsAClosedGoodTarget) {
  Gameplay& g = StartLevel(226);
  auto* almond = dynamic_cast<Almond*>(g.GetCurrentLevel());
  ASSERT_NE(almond, nullptr);
  Seed* laser = LastOf(*almond, ST::Laser);
  ASSERT_NE(laser, nullptr);
  InFrame([&] { g.SeedPecked(laser); });  // cracks it
  ASSERT_EQ(laser->seedState, SS::Default);
  const int left = almond->SeedsLeft();
  InFrame([&] { g.SeedPecked(laser); });
  engine_.RunFrames(10);  // the beams' second
  int goodHit = 0;
  for (const auto& s : almond->seeds) goodHit += s->seedType == ST::Good && s->seedState == SS::Eaten;
  ASSERT_GT(goodHit, 0) << "no good almond was aimed at";
  EXPECT_EQ(almond->SeedsLeft(), left - goodHit);
}

TEST_F(NutPlayTest, AlmondClosedBadSeedOpensOnTheFirstPeckAndLosesOnTheSecond) {
  Gameplay& g = StartLevel(220);
  auto* almond = dynamic_cast<Almond*>(g.GetCurrentLevel());
  ASSERT_NE(almond, nullptr);
  Seed* bad = LastOf(*almond, ST::Bad);
  ASSERT_NE(bad, nullptr);
  ASSERT_EQ(bad->seedState, SS::Hull);
  InFrame([&] { g.SeedPecked(bad); });
  engine_.RunFrames(2);
  EXPECT_EQ(bad->seedState, SS::Default) << "the hull cracks";
  EXPECT_FALSE(Lost(g)) << "a peck on a hull is never a fault";
  InFrame([&] { g.SeedPecked(bad); });
  engine_.RunFrames(2);
  EXPECT_TRUE(Lost(g));
}

// A bomb, cracked open first, blows up both neighbours on each side; a good one still in its
// hull counts as eaten like an opened one, and a bad one in its hull is only removed.
TEST_F(NutPlayTest, AlmondBombCountsAClosedGoodNeighbourAsEaten) {
  Gameplay& g = StartLevel(222);
  auto* almond = dynamic_cast<Almond*>(g.GetCurrentLevel());
  ASSERT_NE(almond, nullptr);
  const auto n = static_cast<int32_t>(almond->seeds.size());
  int32_t b = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (almond->seeds[static_cast<size_t>(i)]->seedType == ST::Bomb) b = i;
  }
  ASSERT_GE(b, 0);
  Seed* bomb = almond->seeds[static_cast<size_t>(b)].get();
  std::vector<Seed*> around;
  int goodAround = 0;
  for (int32_t step : {1, 2, -1, -2}) {
    Seed* s = almond->seeds[static_cast<size_t>(((b + step) % n + n) % n)].get();
    ASSERT_EQ(s->seedState, SS::Hull);
    around.push_back(s);
    goodAround += s->seedType == ST::Good;
  }
  ASSERT_GT(goodAround, 0);
  InFrame([&] { g.SeedPecked(bomb); });  // cracks it
  ASSERT_EQ(bomb->seedState, SS::Default);
  const int left = almond->SeedsLeft();
  InFrame([&] { g.SeedPecked(bomb); });
  EXPECT_EQ(almond->SeedsLeft(), left - goodAround);
  for (Seed* s : around) EXPECT_EQ(s->seedState, SS::Eaten);
  EXPECT_FALSE(Lost(g));
}

// The hazelnut block follows the apple's in play: winning level 199 unlocks 200, and the end
// screen's Continue plays the first hazelnut.
TEST_F(NutPlayTest, WinningLevel199LeadsToTheFirstHazelnut) {
  Gameplay* next = WinAndContinue(199);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(dynamic_cast<Hazelnut*>(next->GetCurrentLevel()), nullptr);
}

TEST_F(NutPlayTest, CarefulTapsWinEveryHazelnutAndAlmondLevel) {
  for (int index = 200; index < 240; ++index) {
    SCOPED_TRACE("level " + std::to_string(index));
    Gameplay& g = StartLevel(index);
    ASSERT_GT(g.GetCurrentLevel()->GoodSeedsOnStart(), 0);
    const int frames = PlayCarefully(g, index, 6000);
    EXPECT_GE(g.GetStarsOnLevel(index), 1)
        << "not won after " << frames << " frames, " << g.GetCurrentLevel()->SeedsLeft() << " good nuts left";
  }
}

}  // namespace
