// The feeding mode through its real scene with the real physics: grains fired from the cannon
// reach chicks and the border, levels change, and firing waits for the chicks.

#include "feeding_fixture.h"

#include "engine/gfx/particle_system.h"
#include "engine/ui/animator.h"
#include "frame/main_manager.h"
#include "level/background_switcher.h"
#include "modes/feeding_bullet.h"
#include "modes/feeding_hud.h"
#include "modes/final_screen_infinite.h"

#include <algorithm>
#include <set>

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
  ASSERT_TRUE(StepUntil([&] { return !grainObject->activeSelf(); }, 2))
      << "the grain never reached the chick";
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

// A grain that fed a chick is kept and fired again once its burst has played out, with its
// burst back under it: a steady game makes no new grains.
TEST_F(FeedingTest, AFedGrainComesBackToTheCannonOnceItsBurstIsDone) {
  Feeding& f = Enter({{0, {1.0f, 1.0f, 1.0f}}});
  WaitUntilPlaying(f);
  ASSERT_EQ(f.GetChicks().size(), 3u);
  engine::PhysicsBody2D* first = f.GetWaitingBullet();
  engine::Ref<engine::ParticleSystem> burst(first->GetComponentInChildren<engine::ParticleSystem>());
  ASSERT_TRUE(burst);
  Chick* a = f.GetChicks()[0].get();
  Chick* b = f.GetChicks()[1].get();
  Chick* c = f.GetChicks()[2].get();
  FireAt(f, ChickTarget(*a));
  ASSERT_TRUE(StepUntil([&] { return !a->IsActive(); }, 2));
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "the fed grain left the field";
  for (const Chick* chick : {b, c}) {
    for (const auto& t : chick->targets) EXPECT_NE(t.get(), first->gameObject()) << "a chick reaches for it";
  }
  EXPECT_EQ(burst->transform().parent(), nullptr) << "its burst plays where it was";

  // While the burst plays the grain is not taken: the next one is new.
  FireAt(f, ChickTarget(*b));
  EXPECT_NE(f.GetWaitingBullet(), first);
  ASSERT_TRUE(StepUntil([&] { return !b->IsActive(); }, 2));
  engine_.RunFrames(static_cast<int>(2.0 / kDt));

  FireAt(f, ChickTarget(*c));
  engine::PhysicsBody2D* again = f.GetWaitingBullet();
  ASSERT_EQ(again, first) << "the first grain, its burst done, is fired again";
  EXPECT_TRUE(again->gameObject()->activeSelf());
  EXPECT_TRUE(again->frozen());
  EXPECT_EQ(again->transform().parent(), &f.startPoint->transform());
  EXPECT_EQ(again->transform().localPosition(), engine::Vector3::zero());
  EXPECT_EQ(burst->transform().parent(), &again->transform()) << "the burst is back in the grain";
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(std::count_if(f.GetBullets().begin(), f.GetBullets().end(),
                          [&](const auto& g) { return g.get() == first; }),
            1);
  ASSERT_TRUE(StepUntil([&] { return !c->IsActive(); }, 2)) << "the last chick is fed all the same";
}

// A cannon firing every frame for long makes its grains in the first seconds only: after that
// every grain fired is one that flew off the field before.
TEST_F(FeedingTest, ASteadyStreamIsFiredFromGrainsThatFlewBefore) {
  Feeding& f = Enter({{150, {0.8f}}});
  WaitUntilPlaying(f);
  // Nothing ends the game or the level: the grains fly until they are far off and let go.
  engine::Destroy(engine_.FindByName("Border"));
  for (const auto& chick : f.GetChicks()) engine::Destroy(chick->GetComponent<engine::PhysicsBody2D>());
  std::set<engine::GameObject*> grains;
  const auto fireFor = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      InFrame([&f] { f.Shoot(); });
      grains.insert(f.GetWaitingBullet()->gameObject());
    }
  };
  fireFor(10);
  const size_t made = grains.size();
  EXPECT_GT(made, 5u);
  fireFor(20);
  EXPECT_EQ(grains.size(), made) << "new grains were made for a stream that had enough";
  EXPECT_FALSE(f.IsFailed());
}

// With both kinds at random and grains feeding chicks (each then waits out its burst), the
// cannon makes no grain once the field has had its busiest moment, though how many of one kind
// are busy at once goes on changing.
TEST_F(FeedingTest, AMixedStreamThatFeedsMakesNoGrainOnceItsBusiestMomentHasPassed) {
  Feeding& f = Enter({{150, {0.8f, 0.8f}}}, Grains::Mixed);
  WaitUntilPlaying(f);
  engine::Destroy(engine_.FindByName("Border"));
  for (const auto& chick : f.GetChicks()) engine::Destroy(chick->GetComponent<engine::PhysicsBody2D>());
  Chick* eater = f.GetChicks()[0].get();
  const auto grainsMade = [&] {
    return std::count_if(engine_.objects().begin(), engine_.objects().end(), [&](const auto& o) {
      return !o->isDestroying() && (o->name() == f.bulletPrefab || o->name() == f.wormPrefab);
    });
  };
  int fed = 0, worms = 0;
  const auto playFor = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      f.Shoot();
      // Every other frame the oldest grain in flight feeds a chick, as if it had reached one.
      if (i % 2 == 0 && f.GetBullets().size() > 1) {
        engine::PhysicsBody2D* oldest = f.GetBullets().front().get();
        worms += oldest->GetComponent<FeedingBullet>()->IsWorm() ? 1 : 0;
        f.ChickHit(eater, oldest);
        ++fed;
      }
      engine_.Step();
    }
  };
  playFor(20);
  const auto made = grainsMade();
  EXPECT_GT(made, 40) << "grains in flight and bursting";
  fed = worms = 0;
  playFor(60);
  EXPECT_EQ(grainsMade(), made) << "new grains were made for a stream that had enough";
  EXPECT_GT(fed, 1000);
  EXPECT_GT(worms, fed / 8) << "worms fed as well";
  EXPECT_FALSE(f.IsFailed());
}

// A worm template that makes nothing costs the worms only: plain grains fly on, and the error
// is logged when a worm is drawn, not again with every shot for the spares.
TEST_F(FeedingTest, AMissingWormTemplateIsLoggedWhenAWormIsDrawnAndPlainGrainsFlyOn) {
  engine_.LoadSceneNow(kFeedingSceneName);
  Feeding* f = Feeding::Instance();
  ASSERT_NE(f, nullptr);
  f->levels = {{150, {0.8f, 0.8f}}};
  f->wormPrefab = "NoSuchGrain";
  engine::LogCapture log;
  engine_.Step();
  WaitUntilPlaying(*f);
  engine::Destroy(engine_.FindByName("Border"));
  for (const auto& chick : f->GetChicks()) engine::Destroy(chick->GetComponent<engine::PhysicsBody2D>());
  constexpr int kShots = 200;
  for (int i = 0; i < kShots; ++i) InFrame([f] { f->Shoot(); });
  const auto errors = std::count_if(log.Lines().begin(), log.Lines().end(), [](const engine::LogLine& l) {
    return l.text.find("NoSuchGrain") != std::string::npos;
  });
  EXPECT_GT(errors, 0);
  EXPECT_LT(errors, kShots / 2) << "logged with every shot";
  EXPECT_GT(f->GetBullets().size(), 20u) << "plain grains in flight";
  EXPECT_FALSE(f->IsFailed());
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
  // Each next chick is the hungry one nearest in angle to the last fed: none is ever skipped.
  auto angle = [](const Chick* c) {
    const auto p = c->transform().position();
    return std::atan2(p.y, p.x) * engine::kRad2Deg;
  };
  std::vector<Chick*> left;
  for (const auto& c : f.GetChicks()) left.push_back(c.get());
  std::vector<Chick*> order{left.front()};
  left.erase(left.begin());
  while (!left.empty()) {
    const auto nearest = std::min_element(left.begin(), left.end(), [&](Chick* a, Chick* b) {
      return std::abs(engine::math::DeltaAngle(angle(order.back()), angle(a))) <
             std::abs(engine::math::DeltaAngle(angle(order.back()), angle(b)));
    });
    order.push_back(*nearest);
    left.erase(nearest);
  }
  for (Chick* chick : order) {
    FireAt(f, ChickTarget(*chick));
    ASSERT_TRUE(StepUntil([&] { return !chick->IsActive(); }, 2));
  }
  EXPECT_EQ(f.GetComboLevel(), 2);
  EXPECT_EQ(f.GetScore(), 1 + 2 + 3);
  EXPECT_EQ(f.hud->combo->text, "COMBO 2");
  EXPECT_TRUE(f.hud->combo->GetComponent<engine::ui::Animator>()->IsInState("Base Layer.Combo2"));
  engine_.Step();  // the HUD shows the score in the frame after
  EXPECT_EQ(f.hud->scoreText->text, "6");
  EXPECT_TRUE(f.hud->scoreText->GetComponent<engine::ui::Animator>()->IsInState("Base Layer.FeedScoreAdded"));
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

// The cannon speeds up to its level's rate at 300 degrees a second per second and turns by it;
// a cleared level shows the next background with confetti and fireworks, and the cannon turns
// round to the next level's rate.
TEST_F(FeedingTest, TheCannonRampsToEachLevelsRateAndAClearedLevelCelebrates) {
  Feeding& f = Enter({{120, {1.2f}}, {-120, {1.2f}}});
  const float v0 = f.GetCanonVelocity();
  engine_.RunFrames(8);
  EXPECT_NEAR(f.GetCanonVelocity() - v0, 300 * 8 * kDt, 1e-3);
  ASSERT_TRUE(StepUntil([&] { return f.GetCanonVelocity() == 120; }, 1));
  const float before = f.GetCanonAngle();
  engine_.Step();
  EXPECT_NEAR(engine::math::DeltaAngle(before, f.GetCanonAngle()), 120 * kDt, 1e-3);

  BackgroundSwitcher* backgrounds = BackgroundSwitcher::Instance();
  ASSERT_NE(backgrounds, nullptr);
  ASSERT_GE(backgrounds->feedingBackgrounds.size(), 2u);
  EXPECT_TRUE(backgrounds->feedingBackgrounds[0]->activeSelf());
  WaitUntilPlaying(f);
  Chick* chick = f.GetChicks()[0].get();
  FireAt(f, ChickTarget(*chick));
  ASSERT_TRUE(StepUntil([&] { return f.IsPaused(); }, 2)) << "the level never cleared";
  EXPECT_TRUE(backgrounds->feedingBackgrounds[1]->activeSelf());
  EXPECT_FALSE(backgrounds->feedingBackgrounds[0]->activeSelf());
  EXPECT_EQ(f.konfeti->playCount(), 1);
  EXPECT_EQ(f.fireworks->playCount(), 1);
  ASSERT_TRUE(StepUntil([&] { return f.GetCanonVelocity() == -120; }, 2));
  EXPECT_EQ(f.GetCurrentLevel(), 1);
}

// A short table: past its last entry the game plays that entry on, level after level.
TEST_F(FeedingTest, PastTheTablesEndItsLastEntryPlaysOn) {
  Feeding& f = Enter({{0, {1.2f}}, {30, {1.2f, 1.2f}}});
  for (int32_t level = 0; level < 4; ++level) {
    ASSERT_TRUE(StepUntil([&] { return f.GetCurrentLevel() == level && !f.IsPaused(); }, 4)) << level;
    ASSERT_EQ(f.GetChicks().size(), level == 0 ? 1u : 2u) << "level " << level;
    for (const auto& ref : f.GetChicks()) {
      Chick* chick = ref.get();
      FireAt(f, ChickTarget(*chick));
      ASSERT_TRUE(StepUntil([&] { return !chick->IsActive(); }, 2)) << "level " << level;
    }
  }
  EXPECT_FLOAT_EQ(f.GetCanonVelocity(), 30);
  EXPECT_FALSE(f.IsFailed());
}

// The last hungry chick is fed while a stray grain is still on its way out: the stray crosses
// the border during the level change and is ignored; the next level comes as usual.
TEST_F(FeedingTest, AGrainAtTheBorderDuringALevelChangeIsIgnored) {
  Feeding& f = Enter({{0, {1.2f}}, {0, {1.2f}}});
  WaitUntilPlaying(f);
  Chick* chick = f.GetChicks()[0].get();
  chick->transform().SetPosition({0, 3.95f, 0});
  chick->transform().SetRotation(180);
  engine_.Step();  // the bodies follow their chick

  engine::Ref<engine::GameObject> stray(f.GetWaitingBullet()->gameObject());
  const engine::Vector2 edge = f.fieldHalfExtents;
  FireAt(f, {-edge.x, -edge.y, 0});  // the far corner, away from the chick
  FireAt(f, ChickTarget(*chick));
  bool crossed = false, pausedWhenCrossing = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!stray) return true;
        const engine::Vector3 p = stray->transform().position();
        if (!crossed && (std::abs(p.x) > edge.x || std::abs(p.y) > edge.y)) {
          crossed = true;
          pausedWhenCrossing = f.IsPaused();
        }
        return crossed && std::abs(p.y) > edge.y + 0.5f;
      },
      2));
  ASSERT_TRUE(crossed);
  EXPECT_FALSE(chick->IsActive());
  EXPECT_TRUE(pausedWhenCrossing) << "the stray must reach the border while the level changes";
  EXPECT_FALSE(f.IsFailed());
  EXPECT_FALSE(f.redBorder->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return f.GetCurrentLevel() == 1 && !f.IsPaused(); }, 4));
  EXPECT_FALSE(f.IsFailed());
}

}  // namespace

namespace {

TEST_F(FeedingTest, AChickRunsTowardANearGrainAndForgetsOneDestroyedElsewhere) {
  Feeding& f = Enter({{0, {1.4f, 1.4f}}});
  WaitUntilPlaying(f);
  Chick* chick = f.GetChicks()[0].get();
  ASSERT_TRUE(chick->body);
  // A grain off to the chick's right, within reach: the chick runs that way along its perch.
  engine::GameObject* grain = engine::GameObject::Create("grain");
  grain->SetTag(std::string(Feeding::kBulletTag));
  grain->transform().SetPosition(chick->transform().TransformPoint({2, 1, 0}));
  chick->AddTarget(grain);
  chick->AddTarget(grain);  // a second enter report adds nothing
  ASSERT_EQ(chick->targets.size(), 1u);
  engine_.RunFrames(16);
  EXPECT_EQ(chick->body->CurrentAnimation(0), "small_run");
  const float x = chick->body->transform().localPosition().x;
  EXPECT_GT(x, 0.4f) << "a quarter second at two units a second";
  EXPECT_LE(x, 0.7f + 1e-4f) << "never past the perch's end";
  engine_.RunFrames(64);
  EXPECT_NEAR(chick->body->transform().localPosition().x, 0.7f, 1e-4f) << "it stops at the perch's end";

  // Destroyed by something else: the chick drops it and goes back to idling.
  engine::Destroy(grain);
  engine_.RunFrames(2);
  EXPECT_TRUE(chick->targets.empty());
  EXPECT_EQ(chick->body->CurrentAnimation(0), "small_idle");
  EXPECT_TRUE(chick->IsActive());
}

TEST_F(FeedingTest, PlayAgainStartsAFreshGame) {
  Feeding& f = Enter(kStill);
  WaitUntilPlaying(f);
  Chick* chick = f.GetChicks()[0].get();
  FireAt(f, ChickTarget(*chick));
  ASSERT_TRUE(StepUntil([&] { return f.GetScore() == 1; }, 2));
  InFrame([&f] { f.BorderHit(f.GetWaitingBullet()); });
  ASSERT_TRUE(StepUntil([&] { return f.finalScreen->gameObject()->activeInHierarchy(); }, 2));
  engine::Ref<Feeding> old(&f);
  InFrame([&f] { f.finalScreen->Restart(); });
  ASSERT_TRUE(StepUntil([&] { return !old; }, 1)) << "the scene never reloaded";
  EXPECT_EQ(engine_.activeSceneName(), kFeedingSceneName);
  Feeding* fresh = Feeding::Instance();
  ASSERT_NE(fresh, nullptr);
  engine_.Step();
  EXPECT_EQ(fresh->GetScore(), 0);
  EXPECT_FALSE(fresh->IsFailed());
  EXPECT_TRUE(fresh->IsPaused()) << "the new chicks are rising";
}

}  // namespace
