// The feeding mode through its real scene with the real physics: grains fired from the cannon
// reach chicks and the border, levels change, and firing waits for the chicks.

#include "feeding_fixture.h"

#include "engine/gfx/particle_system.h"
#include "frame/main_manager.h"
#include "modes/feeding_bullet.h"
#include "modes/feeding_hud.h"
#include "modes/final_screen_infinite.h"

#include <algorithm>

namespace {

const std::vector<FeedLevel> kStill{{0, {1.2f, 1.2f}}};  // a cannon that does not turn, two chicks

TEST_F(FeedingTest, AFiredGrainFeedsTheChickItReaches) {
  Feeding& f = Enter(kStill);
  WaitUntilPlaying(f);
  ASSERT_EQ(f.GetChicks().size(), 2u);
  Chick* chick = f.GetChicks()[0].get();
  engine::PhysicsBody2D* grain = f.GetWaitingBullet();
  ASSERT_NE(grain, nullptr);
  engine::Ref<engine::GameObject> grainObject(grain->gameObject());
  engine::Ref<engine::ParticleSystem> burst(grain->GetComponentInChildren<engine::ParticleSystem>());
  ASSERT_TRUE(burst);

  FireAt(f, ChickTarget(*chick));
  EXPECT_EQ(f.GetBullets().size(), 2u) << "the fired grain and the next one waiting";
  ASSERT_TRUE(StepUntil([&] { return !grainObject; }, 2)) << "the grain never reached the chick";
  EXPECT_FALSE(chick->IsActive());
  EXPECT_EQ(f.GetScore(), 1) << "fed once, at combo 0";
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->playCount(), 1);
  EXPECT_EQ(burst->transform().parent(), nullptr) << "the burst stays where the grain was";
  EXPECT_EQ(f.GetBullets().size(), 1u);
  EXPECT_FALSE(f.IsFailed());
  // The chick eats and keeps eating; the other is still hungry, so the level goes on.
  engine_.RunFrames(30);
  EXPECT_EQ(f.GetScore(), 1);
  EXPECT_FALSE(f.IsPaused());
}

TEST_F(FeedingTest, AWormGrainEarnsACoinAndNoPoints) {
  Feeding& f = Enter(kStill, Grains::Worms);
  WaitUntilPlaying(f);
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  Chick* chick = f.GetChicks()[0].get();
  FireAt(f, ChickTarget(*chick));
  ASSERT_TRUE(StepUntil([&] { return !chick->IsActive(); }, 2));
  EXPECT_EQ(f.GetScore(), 0);
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins + 1);
}

TEST_F(FeedingTest, FeedingInOrderBuildsTheComboAndItsLooks) {
  Feeding& f = Enter({{0, {1.0f, 1.0f, 1.0f}}, {0, {1.0f}}});
  WaitUntilPlaying(f);
  // Feed round the field in angle order, so no hungry chick is ever skipped.
  std::vector<Chick*> order;
  for (const auto& c : f.GetChicks()) order.push_back(c.get());
  std::sort(order.begin(), order.end(), [](Chick* a, Chick* b) {
    const auto pa = a->transform().position(), pb = b->transform().position();
    return std::atan2(pa.y, pa.x) < std::atan2(pb.y, pb.x);
  });
  for (Chick* chick : order) {
    FireAt(f, ChickTarget(*chick));
    ASSERT_TRUE(StepUntil([&] { return !chick->IsActive(); }, 2));
  }
  EXPECT_EQ(f.GetComboLevel(), 2);
  EXPECT_EQ(f.GetScore(), 1 + 2 + 3);
  EXPECT_EQ(f.hud->combo->text, "COMBO 2");
  EXPECT_EQ(f.GetWaitingBullet()->GetComponent<FeedingBullet>()->shownLook(), 1);
  // The level clears: chicks sink, the next level's chick rises, the combo carries over.
  EXPECT_TRUE(StepUntil([&] { return f.IsPaused(); }, 1));
  ASSERT_TRUE(StepUntil([&] { return f.GetCurrentLevel() == 1 && !f.IsPaused(); }, 4));
  EXPECT_EQ(f.GetChicks().size(), 1u);
  EXPECT_EQ(f.GetComboLevel(), 2);
  Chick* next = f.GetChicks()[0].get();
  FireAt(f, ChickTarget(*next));
  ASSERT_TRUE(StepUntil([&] { return !next->IsActive(); }, 2));
  EXPECT_EQ(f.GetComboLevel(), 3) << "the first feed of a level carries the combo on";
  EXPECT_EQ(f.GetScore(), 6 + 4);
}

TEST_F(FeedingTest, FiringWaitsWhileChicksComeAndGo) {
  Feeding& f = Enter({{0, {1.2f}}, {0, {1.2f}}});
  ASSERT_TRUE(f.IsPaused()) << "the first chicks are still rising";
  engine::PhysicsBody2D* waiting = f.GetWaitingBullet();
  engine_.input().QueueKeyDown(engine::Key::Space);
  engine_.Step();
  engine_.input().QueueKeyUp(engine::Key::Space);
  EXPECT_EQ(f.GetWaitingBullet(), waiting);
  EXPECT_TRUE(waiting->frozen());
  EXPECT_EQ(f.GetBullets().size(), 1u);

  WaitUntilPlaying(f);
  // Space fires like the button once the chicks stand.
  engine_.input().QueueKeyDown(engine::Key::Space);
  engine_.Step();
  engine_.input().QueueKeyUp(engine::Key::Space);
  EXPECT_FALSE(waiting->frozen());
  EXPECT_NE(f.GetWaitingBullet(), waiting);

  Chick* chick = f.GetChicks()[0].get();
  FireAt(f, ChickTarget(*chick));
  ASSERT_TRUE(StepUntil([&] { return f.IsPaused(); }, 3)) << "the level never cleared";
  const size_t grains = f.GetBullets().size();
  engine::PhysicsBody2D* held = f.GetWaitingBullet();
  InFrame([&f] { f.Shoot(); });
  EXPECT_EQ(f.GetWaitingBullet(), held) << "firing while the chicks sink is ignored";
  EXPECT_EQ(f.GetBullets().size(), grains);
}

// The only hungry chick stands aside; the grain goes up at a fed chick's perch, passes its
// deaf trigger, bounces off the plank and flies down to the bottom edge.
TEST_F(FeedingTest, AGrainBouncingOffAPerchToTheBorderEndsTheGameOnce) {
  Feeding& f = Enter(kStill);
  WaitUntilPlaying(f);
  Chick* fed = f.GetChicks()[0].get();
  Chick* hungry = f.GetChicks()[1].get();
  fed->transform().SetPosition({0, 3.95f, 0});
  fed->transform().SetRotation(180);
  fed->isActive = false;
  hungry->transform().SetPosition({2.26f, 2.5f, 0});
  hungry->transform().SetRotation(90);
  engine_.Step();  // the bodies follow their chicks

  engine::Ref<engine::GameObject> first(f.GetWaitingBullet()->gameObject());
  FireAt(f, {0, 1, 0});
  engine_.Step();
  FireAt(f, {0, 1, 0});  // a second grain follows the first to the border
  bool turnedBack = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (first && first->GetComponent<engine::PhysicsBody2D>()->velocity().y < 0) turnedBack = true;
        return f.IsFailed();
      },
      3));
  EXPECT_TRUE(turnedBack) << "the grain came back down off the perch";
  ASSERT_TRUE(first);
  EXPECT_LT(first->transform().position().y, -4) << "it ended the game at the bottom edge";
  EXPECT_TRUE(f.IsPaused());
  EXPECT_TRUE(f.redBorder->activeSelf());
  EXPECT_FALSE(f.hud->gameObject()->activeSelf());
  EXPECT_TRUE(hungry->IsActive());

  engine_.RunFrames(40);  // the second grain reaches the border too
  int overs = 0;
  for (auto* s : engine_.FindObjectsOfType<engine::AudioSource>()) {
    if (s->gameObject()->name() == "Over") overs = s->playCount();
  }
  EXPECT_EQ(overs, 1) << "game over is reported once";
  // After a second and the fade, the result screen.
  ASSERT_TRUE(StepUntil([&] { return f.finalScreen->gameObject()->activeInHierarchy(); }, 2));
  EXPECT_EQ(f.finalScreen->header->text, "BEST: 0");
}

TEST_F(FeedingTest, EscapeLeavesForTheStartScreen) {
  WaitUntilPlaying(Enter(kStill));
  engine_.input().QueueKeyDown(engine::Key::Escape);
  engine_.Step();
  engine_.input().QueueKeyUp(engine::Key::Escape);
  ASSERT_TRUE(StepUntil([&] { return engine_.activeSceneName() == "Scene1"; }, 1));
  EXPECT_EQ(MainManager::GetInstance()->GetCurrentRestartType(), RT_None);
}

}  // namespace
