// The pea in the real level scene: peas rolling along their pods and turning back at the
// ends and at each other, the bird's way with its waits at the pod ends, the insect walking
// the other way, bombs reaching across pods, and every pea level won by careful taps.

#include "tests/content/levels/level_play_fixture.h"

#include "engine/core/spline.h"
#include "fruits/pea.h"
#include "fruits/pea_seed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class PeaPlayTest : public LevelPlayTest {
 protected:
  Pea* StartPea(int index) {
    Gameplay& g = StartLevel(index);
    return dynamic_cast<Pea*>(g.GetCurrentLevel());
  }

  static PeaSeed& PeaAt(Pea& pea, size_t i) { return *static_cast<PeaSeed*>(pea.seeds[i].get()); }

  // Puts the pea `distance` along its pod, as the pea itself places it.
  static void Place(Pea& pea, PeaSeed& s, float distance) {
    const engine::Spline& pod = *pea.pods[static_cast<size_t>(s.podNumber)];
    s.positionInPea = distance / pod.Length();
    s.transform().SetPosition(pod.Point(s.positionInPea));
  }
  static float DistanceOf(Pea& pea, const PeaSeed& s) {
    return s.positionInPea * pea.pods[static_cast<size_t>(s.podNumber)]->Length();
  }
};

TEST_F(PeaPlayTest, EveryPeaLevelIsWonByCarefulTaps) {
  ASSERT_TRUE(resources_.errors().empty()) << resources_.errors().front();
  for (int index = 80; index < 100; ++index) {
    SCOPED_TRACE("pea level " + std::to_string(index));
    Gameplay& g = StartLevel(index);
    auto* pea = dynamic_cast<Pea*>(g.GetCurrentLevel());
    ASSERT_NE(pea, nullptr);
    const content::LevelRecord& record = *resources_.levels().Find(index);
    ASSERT_EQ(pea->pods.size(), record.pods.size());
    const size_t perPod = static_cast<size_t>(record.seedsAmount) / record.pods.size();
    EXPECT_EQ(pea->seeds.size(), perPod * record.pods.size());
    EXPECT_GT(pea->GoodSeedsOnStart(), 0);
    const int frames = PlayCarefully(g, index);
    EXPECT_GE(g.GetStarsOnLevel(index), 1)
        << "not won after " << frames << " frames, " << g.GetCurrentLevel()->SeedsLeft() << " good peas left";
    EXPECT_GE(g.GetLastLevelUnlocked(), index + 1);
  }
}

// One frame of rolling at a time on a pod that holds only two peas, A before B, both of
// scale 1 (radius 0.25): each row gives, after each frame, where A and B are along the pod
// (units from its start) and which way they roll.
TEST_F(PeaPlayTest, PeasRollTurnAtTheEndsAndAtEachOther) {
  using ST = Seed::SeedType;
  using SS = Seed::SeedState;
  struct Pose {
    float distance;  // from the pod's start; negative: from its end
    int32_t direction;
  };
  struct Pea2 {
    Pose pose;
    ST type = ST::Good;
    SS state = SS::Default;
  };
  struct Case {
    const char* what;
    Pea2 a, b;
    std::vector<std::pair<Pose, Pose>> frames;
  };
  // 0.3 units a second at 0.125 s a frame.
  constexpr float v = 0.0375f;
  const Case cases[] = {
      {"rolling towards the end",
       {{1, 1}},
       {{3, 1}},
       {{{1 + v, 1}, {3 + v, 1}}, {{1 + 2 * v, 1}, {3 + 2 * v, 1}}}},
      {"direction 0 rolls towards the end", {{1, 0}}, {{3, -1}}, {{{1 + v, 0}, {3 - v, -1}}}},
      {"clamped to its radius from the start and turned",
       {{0.26f, -1}},
       {{3, 1}},
       {{{0.25f, 1}, {3 + v, 1}}, {{0.25f + v, 1}, {3 + 2 * v, 1}}}},
      {"clamped to its radius from the end and turned",
       {{1, 1}},
       {{-0.26f, 1}},
       {{{1 + v, 1}, {-0.25f, -1}}, {{1 + 2 * v, 1}, {-0.25f - v, -1}}}},
      {"from 1 a touch takes two frames to turn",
       {{1, 1}},
       {{1.52f, 0}, ST::Bomb},
       {{{1, 0}, {1.52f, 0}}, {{1, -1}, {1.52f, 0}}, {{1 - v, -1}, {1.52f, 0}}}},
      {"from 0 a touch turns at once",
       {{1, 0}},
       {{1.52f, 0}, ST::UFO},
       {{{1, -1}, {1.52f, 0}}, {{1 - v, -1}, {1.52f, 0}}}},
      {"rolling back into the one behind turns at once",
       {{1, 0}, ST::Bomb},
       {{1.52f, -1}},
       {{{1, 0}, {1.52f, 0}}, {{1, 0}, {1.52f + v, 0}}}},
      {"a pea with its worm out stays and turns the other back",
       {{1, 1}, ST::Bad, SS::Worm},
       {{1.52f, -1}},
       {{{1, 1}, {1.52f, 0}}, {{1, 1}, {1.52f + v, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pea* pea = StartPea(80);
    ASSERT_NE(pea, nullptr);
    ASSERT_FLOAT_EQ(pea->peaSpeed, 0.3f);
    const engine::Spline& pod = *pea->pods[0];
    const float length = pod.Length();
    ASSERT_GT(length, 4.0f);
    auto along = [&](float d) { return d < 0 ? length + d : d; };
    for (size_t i = 2; i < pea->seeds.size(); ++i) pea->seeds[i]->seedState = SS::Eaten;
    PeaSeed& a = PeaAt(*pea, 0);
    PeaSeed& b = PeaAt(*pea, 1);
    for (auto [s, want] : {std::pair<PeaSeed*, const Pea2*>{&a, &c.a}, {&b, &c.b}}) {
      s->InitType(want->type);
      s->seedState = want->state;
      s->movementDirection = want->pose.direction;
      s->transform().SetLocalScale({1, 1, 1});
      Place(*pea, *s, along(want->pose.distance));
    }
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("after frame " + std::to_string(f + 1));
      const float turnBefore = a.transform().localRotation();
      const float aBefore = DistanceOf(*pea, a);
      engine_.Step();
      ASSERT_EQ(pea->mobileSeedsOnPods[0].size(), 2u);
      const auto& [wantA, wantB] = c.frames[f];
      EXPECT_NEAR(DistanceOf(*pea, a), along(wantA.distance), 1e-4f);
      EXPECT_EQ(a.movementDirection, wantA.direction);
      EXPECT_NEAR(DistanceOf(*pea, b), along(wantB.distance), 1e-4f);
      EXPECT_EQ(b.movementDirection, wantB.direction);
      for (PeaSeed* s : {&a, &b}) {
        EXPECT_LT(engine::Vector3::Distance(s->transform().position(), pod.Point(s->positionInPea)), 1e-4f);
      }
      // A pea that moved freely rolled: 0.0375 units on a radius of 0.25 is 8.59 degrees,
      // counter-clockwise when it went left (this pod runs from right to left).
      const float moved = DistanceOf(*pea, a) - aBefore;
      const float turn = engine::math::DeltaAngle(turnBefore, a.transform().localRotation());
      if (std::fabs(moved - v) < 1e-4f || std::fabs(moved + v) < 1e-4f) {
        EXPECT_NEAR(turn, moved > 0 ? 8.594f : -8.594f, 0.05f);
      } else if (std::fabs(moved) < 1e-4f) {
        EXPECT_NEAR(turn, 0, 1e-4f);
      }
    }
  }
}

// The bird walks its way backwards; entering the hop before pod 1 from that pod's start, it
// waits there for the first quarter of the hop, crosses in the middle half at double pace
// and waits at pod 0's end for the last quarter.
TEST_F(PeaPlayTest, BirdWaitsAtThePodEndsForAQuarterOfEachGap) {
  Pea* pea = StartPea(94);
  ASSERT_NE(pea, nullptr);
  ASSERT_EQ(pea->pods.size(), 3u);
  pea->speed = 0;  // a still fruit, so that the pod ends stay where they are
  const float gap = pea->podStarts[1] - pea->podEnds[0];
  ASSERT_GT(gap, 0.3f);
  constexpr int kFrames = 16;
  pea->henSpeed = gap / (kFrames * static_cast<float>(kDt));
  pea->currentHenholderPositionOnWay = pea->podStarts[1];
  const engine::Vector3 start = pea->pods[1]->Point(0), end = pea->pods[0]->Point(1);
  engine::Transform& holder = pea->henHolder->transform();
  for (int i = 1; i <= kFrames; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i) + " of the hop");
    engine_.Step();
    const float t = 1 - static_cast<float>(i) / kFrames;  // share of the hop from pod 0's end
    const float a = std::clamp(2 * t - 0.5f, 0.0f, 1.0f);
    const engine::Vector3 want = engine::Vector3::Lerp(end, start, a);
    EXPECT_LT(engine::Vector3::Distance(holder.position(), want), 1e-3f);
    if (i <= kFrames / 4) {
      EXPECT_LT(engine::Vector3::Distance(holder.position(), start), 1e-3f) << "left pod 1 too soon";
    }
    if (i >= 3 * kFrames / 4) {
      EXPECT_LT(engine::Vector3::Distance(holder.position(), end), 1e-3f) << "not yet on pod 0";
    }
    // The bird turns all the way through the hop, not only while it crosses.
    const float angle = engine::math::LerpAngle(pea->pods[0]->Angle(1), pea->pods[1]->Angle(0), t);
    EXPECT_NEAR(engine::math::DeltaAngle(holder.rotation(), angle + 90), 0, 1e-2f);
  }
}

// However far one frame carries the bird, its place wraps round the way: a long frame or a
// fast bird never sends it to the way's "outside" point at the origin.
TEST_F(PeaPlayTest, BirdPlaceWrapsRoundTheWayWhateverTheStep) {
  for (float laps : {0.02f, 1.0f, 2.5f, 7.25f}) {
    SCOPED_TRACE(std::to_string(laps) + " laps in one frame");
    Pea* pea = StartPea(86);
    ASSERT_NE(pea, nullptr);
    pea->speed = 0;
    const float way = pea->henWayLength;
    pea->currentHenholderPositionOnWay = 0.05f;
    pea->henSpeed = (laps * way + 0.1f) / static_cast<float>(kDt);
    engine_.Step();
    const float want = std::fmod(std::fmod(0.05f - laps * way - 0.1f, way) + way, way);
    EXPECT_NEAR(pea->currentHenholderPositionOnWay, want, 2e-3f);
    EXPECT_GE(pea->currentHenholderPositionOnWay, 0);
    EXPECT_LT(pea->currentHenholderPositionOnWay, way);
    EXPECT_LT(engine::Vector3::Distance(pea->henHolder->transform().position(),
                                        pea->GetPositionOnHenWay(pea->currentHenholderPositionOnWay)),
              1e-4f);
  }
}

// The insect walks the bird's way at the bird's pace, the other way round, facing its way.
TEST_F(PeaPlayTest, InsectWalksTheWayOppositeTheBird) {
  Pea* pea = StartPea(87);
  ASSERT_NE(pea, nullptr);
  ASSERT_TRUE(pea->insectPresent);
  ASSERT_NE(pea->GetInsect(), nullptr) << "the insect has not arrived with the bird";
  pea->speed = 0;
  const float way = pea->henWayLength, step = pea->henSpeed * static_cast<float>(kDt);
  for (int i = 0; i < 40; ++i) {
    const float bird = pea->currentHenholderPositionOnWay, bug = pea->currentInsectPositionOnWay;
    engine_.Step();
    EXPECT_NEAR(pea->currentHenholderPositionOnWay, std::fmod(bird - step + way, way), 1e-3f);
    EXPECT_NEAR(pea->currentInsectPositionOnWay, std::fmod(bug + step, way), 1e-3f);
    const engine::Transform& t = pea->GetInsect()->transform();
    EXPECT_LT(
        engine::Vector3::Distance(t.position(), pea->GetPositionOnHenWay(pea->currentInsectPositionOnWay)),
        1e-4f);
    EXPECT_NEAR(engine::math::DeltaAngle(t.rotation(),
                                         pea->GetRotationOnHenWay(pea->currentInsectPositionOnWay) - 90),
                0, 1e-3f);
  }
}

// A bomb at the end of one pod takes the two peas after it, which lie on the next pod, and
// the two before it; a worm out of a bad neighbour is taken as a coin.
TEST_F(PeaPlayTest, BombsReachAcrossPods) {
  Gameplay& g = StartLevel(94);
  auto* pea = dynamic_cast<Pea*>(g.GetCurrentLevel());
  ASSERT_NE(pea, nullptr);
  const size_t perPod = pea->mobileSeedsOnPods[0].size();
  const size_t bomb = perPod - 1;  // the last pea of pod 0
  InFrame([&] {
    for (size_t i = bomb - 3; i <= bomb + 3; ++i) {
      pea->seeds[i]->InitType(Seed::SeedType::Good);
      pea->seeds[i]->seedState = Seed::SeedState::Default;
    }
    pea->seeds[bomb]->InitType(Seed::SeedType::Bomb);
    pea->seeds[bomb + 2]->InitType(Seed::SeedType::Bad);
    pea->seeds[bomb + 2]->seedState = Seed::SeedState::Worm;
    pea->goodSeedCounter = 0;
    for (const auto& s : pea->seeds)
      pea->goodSeedCounter += s->seedType == Seed::SeedType::Good && s->seedState == Seed::SeedState::Default;
  });
  ASSERT_EQ(PeaAt(*pea, bomb + 1).podNumber, 1);
  const int left = pea->SeedsLeft(), worms = pea->wormCounter;
  InFrame([&] { g.SeedPecked(pea->seeds[bomb].get()); });
  for (size_t i : {bomb - 2, bomb - 1, bomb, bomb + 1, bomb + 2})
    EXPECT_EQ(pea->seeds[i]->seedState, Seed::SeedState::Eaten) << "pea " << i;
  for (size_t i : {bomb - 3, bomb + 3})
    EXPECT_EQ(pea->seeds[i]->seedState, Seed::SeedState::Default) << "pea " << i;
  EXPECT_EQ(pea->SeedsLeft(), left - 3);
  EXPECT_EQ(pea->wormCounter, worms - 1);
  // Eaten peas leave their pods' rows on the next frame.
  engine_.Step();
  EXPECT_EQ(pea->mobileSeedsOnPods[0].size(), perPod - 3);
  EXPECT_EQ(pea->mobileSeedsOnPods[1].size(), perPod - 2);
}

// A worm comes out of a closed bad pea and stands out of the pod on its right-hand side,
// whatever the pea's rolling did to its own rotation; the pea stays where it is.
TEST_F(PeaPlayTest, WormStandsOutOfThePod) {
  Pea* pea = StartPea(84);
  ASSERT_NE(pea, nullptr);
  PeaSeed* wormy = nullptr;
  for (int i = 0; i < 40 && !wormy; ++i) {
    engine_.Step();
    for (size_t k = 0; k < pea->seeds.size(); ++k) {
      if (pea->seeds[k]->seedState == Seed::SeedState::Worm) wormy = &PeaAt(*pea, k);
    }
  }
  ASSERT_NE(wormy, nullptr) << "no worm within 5 s";
  const float place = wormy->positionInPea;
  engine_.RunFrames(8);
  EXPECT_EQ(wormy->positionInPea, place);
  const engine::Spline& pod = *pea->pods[static_cast<size_t>(wormy->podNumber)];
  ASSERT_NE(wormy->worm, nullptr);
  const float node = wormy->worm->transform().parent()->rotation();
  EXPECT_NEAR(engine::math::DeltaAngle(node, pod.Angle(place) + 180), 0, 1e-2f);
}

}  // namespace

namespace {

// The pea block follows the cherry's in play: winning the cherry's last level unlocks the
// first pea level, and the end screen's Continue plays it.
TEST_F(PeaPlayTest, WinningLevel79UnlocksThePeaAndContinuePlaysIt) {
  Gameplay* next = WinAndContinue(79);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(dynamic_cast<Pea*>(next->GetCurrentLevel()), nullptr);
}

}  // namespace

namespace {

// A won pea flies apart like every fruit: its pods are not left hanging in the air while
// the last peas fly off.
TEST_F(PeaPlayTest, PodsGoWithTheFruitOnAWin) {
  Gameplay& g = StartLevel(80);
  auto* pea = dynamic_cast<Pea*>(g.GetCurrentLevel());
  ASSERT_NE(pea, nullptr);
  const auto pods = pea->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
  ASSERT_EQ(pods.size(), 3 * pea->pods.size()) << "each pod is drawn as three ribbons";
  for (const engine::MeshRenderer* m : pods) EXPECT_TRUE(m->enabled());
  for (int i = 0; i < 2000 && !g.IsTriumphSecond(); ++i) {
    if (WorthPecking(g)) {
      Peck();
    } else {
      engine_.Step();
    }
  }
  ASSERT_TRUE(g.IsTriumphSecond());
  for (const engine::MeshRenderer* m : pods) EXPECT_FALSE(m->enabled());
}

}  // namespace
