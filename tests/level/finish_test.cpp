#include "level_run_fixture.h"

#include "engine/core/log.h"
#include "level/camera_behavior.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ST = Seed::SeedType;
using SS = Seed::SeedState;

class LevelFinish : public LevelRunTest {
 protected:
  // `good` good seeds, all far away except the first, and a bad seed under the bird
  // when asked (after the good one in the list, so the good one wins ties).
  TestRingConfig Fruit(int good, bool badUnderBird) {
    TestRingConfig config;
    config.seeds.push_back({ST::Good, {0, 0}});
    for (int i = 1; i < good; ++i) config.seeds.push_back({ST::Good, {3.0f + i, 3}});
    if (badUnderBird) config.seeds.push_back({ST::Bad, {0.1f, 0}});
    return config;
  }
  void EatFarSeeds(int count) {
    for (int i = 1; i <= count; ++i) {
      SeedAt(static_cast<size_t>(i)).WasEaten();
      CurrentLevel().GoodSeedEaten();
    }
  }
};

TEST_F(LevelFinish, WinHoldsOneSecondOfTriumphThenOpensTheEndScreen) {
  Gameplay& g = StartLevel(Fruit(1, true));
  Peck();
  EXPECT_TRUE(g.IsTriumphSecond());
  EXPECT_FALSE(g.IsPaused());
  EXPECT_EQ(g.hud->completed->currentStateName(), "Base Layer.Completed");
  EXPECT_EQ(g.finalExplosion->Current().name, "explode_big");
  EXPECT_EQ(CameraBehavior::Instance()->animator->currentStateName(), "Base Layer.CameraShake");

  // Taps during the triumph do nothing: the bad seed's piece under the bird loses nothing.
  Peck();
  EXPECT_TRUE(g.IsTriumphSecond());
  EXPECT_NE(g.hud->failed->currentStateName(), "Base Layer.Completed");
  Frames(6);  // 7 frames of 0.125 s so far
  EXPECT_TRUE(g.IsTriumphSecond());
  Frames(1);
  EXPECT_FALSE(g.IsTriumphSecond());
  EXPECT_TRUE(g.IsPaused());

  // The end screen opens behind the fade: 0.25 s out, then the next frame.
  Frames(1);
  EXPECT_FALSE(g.finalScreen->gameObject()->activeSelf());
  Frames(1);
  EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
  EXPECT_FALSE(g.finalScreen->isFailScreen);
  EXPECT_FALSE(g.hud->gameObject()->activeSelf());
  Frames(1);
  EXPECT_EQ(g.GetCurrentLevel(), nullptr);
}

TEST_F(LevelFinish, WinCleanUpFliesTheRemainingSeedsApartAndRemovesThem) {
  TestRingConfig config = Fruit(1, true);
  Gameplay& g = StartLevel(config);
  Peck();
  // The remaining bad seed became a loose piece outside the fruit.
  engine::GameObject* piece = nullptr;
  for (const auto& o : engine_.objects()) {
    if (o->name() == "Bad" && !o->transform().parent()) piece = o.get();
  }
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(SeedAt(1).seedState, SS::Eaten);
  for (engine::SpriteRenderer* sprite :
       CurrentLevel().gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    EXPECT_FALSE(sprite->enabled());
  }
  const engine::Vector3 start = piece->transform().position();
  engine::Ref<engine::GameObject> pieceRef = piece;
  Frames(2);
  const engine::Vector3 centre = CurrentLevel().transform().position();
  EXPECT_GT(engine::Vector3::Distance(pieceRef->transform().position(), centre),
            engine::Vector3::Distance(start, centre) + 2 * 9 * kDt * 0.99f);
  Frames(8);
  EXPECT_FALSE(pieceRef);
  EXPECT_TRUE(g.IsPaused());
}

TEST_F(LevelFinish, FailureOffersAReviveOnlyWithAQuarterOfTheSeedsLeft) {
  struct Case {
    int left;
    bool offer;
  };
  for (const Case c : {Case{3, true}, Case{4, false}, Case{1, true}}) {
    SCOPED_TRACE(c.left);
    Gameplay& g = StartLevel(Fruit(10, false));
    // A bad seed under the bird and nothing else within reach.
    SeedAt(0).InitType(ST::Bad);
    CurrentLevel().goodSeedCounter -= 1;
    CurrentLevel().goodSeedsOnStart = 10;
    EatFarSeeds(9 - c.left);
    ASSERT_EQ(CurrentLevel().SeedsLeft(), c.left);
    Peck();
    EXPECT_TRUE(g.IsPaused());
    EXPECT_EQ(g.IsRevived(), c.offer);
    Frames(2);  // the offer waits 0.25 s
    EXPECT_EQ(g.hud->revive->activeSelf(), c.offer);
    EXPECT_EQ(CameraBehavior::Instance()->animator->currentStateName() == "Base Layer.Up", c.offer);
    EXPECT_EQ(g.hud->failed->currentStateName() == "Base Layer.Completed", !c.offer);
    Frames(12);
    EXPECT_EQ(g.finalScreen->gameObject()->activeSelf(), !c.offer);
  }
}

TEST_F(LevelFinish, ReviveContinuesOnceAndASecondFailureEndsTheLevel) {
  Gameplay& g = StartLevel(Fruit(5, false));
  SeedAt(0).InitType(ST::Bad);
  CurrentLevel().goodSeedCounter = CurrentLevel().goodSeedsOnStart = 4;
  EatFarSeeds(3);  // 1 of 4 left
  Peck();          // the bad seed
  ASSERT_TRUE(g.IsRevived());
  Frames(2);
  g.Revive();
  EXPECT_FALSE(g.IsPaused());
  EXPECT_EQ(CameraBehavior::Instance()->animator->currentStateName(), "Base Layer.Down");
  // The bad seed is still there (the beak only bit it): the next peck fails for good.
  Peck();
  EXPECT_TRUE(g.IsPaused());
  EXPECT_EQ(g.hud->failed->currentStateName(), "Base Layer.Completed");
  engine::LogCapture log;
  Frames(8 + 3);
  EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
  EXPECT_TRUE(g.finalScreen->isFailScreen);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "游戏结束------------------------True"));
}

TEST_F(LevelFinish, ReviveWithNothingLeftWins) {
  Gameplay& g = StartLevel(Fruit(1, true));
  SeedAt(0).seedState = SS::Eaten;
  CurrentLevel().goodSeedCounter = 0;
  Peck();  // the bad seed; nothing good left, so the offer comes
  ASSERT_TRUE(g.IsRevived());
  Frames(2);
  g.Revive();
  EXPECT_TRUE(g.IsTriumphSecond());
}

TEST_F(LevelFinish, StarsComeFromTheTimeAtTheWin) {
  struct Case {
    int framesBeforePeck;  // 0.125 s each: 8 reach t3 = 1 s, 16 reach t2 = 2 s
    int stars;
    int hudStarsBeforeWin;
  };
  const Case cases[] = {{7, 3, 3}, {8, 3, 2}, {9, 2, 2}, {16, 2, 1}, {17, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesBeforePeck);
    engine::Prefs::DeleteAll();
    TestRingConfig config = Fruit(1, false);
    config.timeFor3Stars = 1;
    config.timeFor2Stars = 2;
    Gameplay& g = StartLevel(config);
    Frames(c.framesBeforePeck);
    EXPECT_EQ(g.hud->currentlyStars, c.hudStarsBeforeWin);
    Peck();
    Frames(8 + 3);
    EXPECT_EQ(g.GetStarsOnLevel(0), c.stars);
    EXPECT_EQ(g.finalScreen->restartButtonWin->activeSelf(), c.stars < 3);
    EXPECT_EQ(engine::Prefs::GetString("stars").substr(0, 1), std::to_string(c.stars));
    EXPECT_EQ(g.GetLastLevelUnlocked(), 1);
  }
}

TEST_F(LevelFinish, StarClockDrainsTheThirdThenTheSecondStar) {
  TestRingConfig config = Fruit(2, false);
  config.timeFor3Stars = 1;
  config.timeFor2Stars = 2;
  Gameplay& g = StartLevel(config);
  Frames(4);
  EXPECT_EQ(g.hud->currentlyStars, 3);
  EXPECT_FLOAT_EQ(g.hud->star3->fillAmount(), 0.5f);
  Frames(8);  // timer 1.5
  EXPECT_EQ(g.hud->currentlyStars, 2);
  EXPECT_FLOAT_EQ(g.hud->star2->fillAmount(), 0.5f);
  Frames(8);
  EXPECT_EQ(g.hud->currentlyStars, 1);
  EXPECT_FLOAT_EQ(g.GetTimer(), 2.5f);
}

TEST_F(LevelFinish, TapHintShowsOnTheFirstLevelUntilAGoodSeedIsEaten) {
  Gameplay& g = StartLevel(Fruit(2, false));
  ASSERT_EQ(g.GetLevelNumber(), 0);
  Frames(1);
  EXPECT_TRUE(g.hud->tap->activeSelf());
  Peck();
  EXPECT_FALSE(g.hud->tap->activeSelf());
}

}  // namespace
