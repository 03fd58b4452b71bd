// The football scene's score and best score stand on the pale sky: they must read there, during
// a game and once the ball has dropped.

#include "football_fixture.h"
#include "tests/support/label_contrast.h"

#include "modes/football_hud.h"

#include <gtest/gtest.h>

namespace {

TEST_F(FootballTest, TheScoreAndTheBestScoreReadOnTheSky) {
  Football& f = Enter();
  FootballHud& hud = *f.hud;
  ASSERT_TRUE(hud.gameObject()->activeInHierarchy());
  engine_.RunFrames(2);  // the score is written as the HUD updates
  EXPECT_GE(test_support::LabelContrast(engine_, *hud.score), 4.5);
  // Nobody kicks: the ball drops and the best score takes its place.
  for (int i = 0; i < 600 && f.GetState() != FS_BallDropped; ++i) engine_.Step();
  ASSERT_EQ(f.GetState(), FS_BallDropped);
  EXPECT_GE(test_support::LabelContrast(engine_, *hud.score), 4.5);
  EXPECT_GE(test_support::LabelContrast(engine_, *hud.bestScore), 4.5);
}

}  // namespace
