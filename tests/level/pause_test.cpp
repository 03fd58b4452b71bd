// The player's pause against the run's own holds: a pause pressed while the bird flies in
// holds until the player resumes, and an end the pause refused happens on resuming.

#include "level_run_fixture.h"

#include "frame/money_bar.h"

#include <gtest/gtest.h>

namespace {

using ST = Seed::SeedType;

class LevelPause : public LevelRunTest {};

TEST_F(LevelPause, APausePressedDuringTheArrivalHoldsUntilUnPause) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  TestRing::config = config;
  Gameplay& g = EnterScene();
  g.Play();
  for (int i = 0; i < 40 && !g.GetCurrentLevel(); ++i) engine_.Step();
  ASSERT_NE(g.GetCurrentLevel(), nullptr) << "the arrival never began";
  InFrame([&] { g.Pause(); });
  Frames(20);  // the flight in takes 0.5 s
  EXPECT_TRUE(g.IsPaused());
  EXPECT_FALSE(g.moneyBar->gameObject()->activeSelf());
  EXPECT_EQ(g.GetTimer(), 0.0f) << "the star clock ran under the pause menu";

  InFrame([&] { g.UnPause(); });
  Frames(2);
  EXPECT_FALSE(g.IsPaused());
  EXPECT_TRUE(g.moneyBar->gameObject()->activeSelf());
  EXPECT_GT(g.GetTimer(), 0.0f);
}

// Resuming during the flight does not let the run go before the bird has landed.
TEST_F(LevelPause, AResumeDuringTheArrivalWaitsForTheLanding) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}};
  TestRing::config = config;
  Gameplay& g = EnterScene();
  g.Play();
  for (int i = 0; i < 40 && !g.GetCurrentLevel(); ++i) engine_.Step();
  ASSERT_NE(g.GetCurrentLevel(), nullptr);
  InFrame([&] { g.Pause(); });
  InFrame([&] { g.UnPause(); });
  EXPECT_TRUE(g.IsPaused()) << "the bird is still in the air";
  Frames(6);
  EXPECT_FALSE(g.IsPaused());
}

// A colour switch runs on under the pause menu; when it ends there with only bad seeds
// left, the level is won once the player resumes.
TEST_F(LevelPause, AColourSwitchEndingUnderThePauseMenuWinsOnResume) {
  TestRingConfig config;
  config.seeds = {{ST::Color, {0, 0}}, {ST::Good, {3, 3}}, {ST::Bad, {-3, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();
  ASSERT_TRUE(CurrentLevel().IsColorSwitchRunning());
  SeedAt(1).WasEaten();
  CurrentLevel().GoodSeedEaten();
  ASSERT_EQ(CurrentLevel().SeedsLeft(), 1) << "the converted bad seed";
  InFrame([&] { g.Pause(); });
  Frames(30);  // the switch lasts 3 s
  EXPECT_FALSE(CurrentLevel().IsColorSwitchRunning());
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 0);
  EXPECT_FALSE(g.IsTriumphSecond()) << "nothing ends under the pause menu";
  EXPECT_TRUE(g.IsPaused());

  InFrame([&] { g.UnPause(); });
  EXPECT_TRUE(g.IsTriumphSecond());
  Frames(12);
  EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
  EXPECT_FALSE(g.finalScreen->isFailScreen);
}

// A resume with nothing refused ends nothing.
TEST_F(LevelPause, AResumeWithNoRefusedEndPlaysOn) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  InFrame([&] { g.Pause(); });
  Frames(4);
  InFrame([&] { g.UnPause(); });
  Frames(2);
  EXPECT_FALSE(g.IsTriumphSecond());
  EXPECT_FALSE(g.IsPaused());
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);
}

}  // namespace
