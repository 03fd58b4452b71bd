// The pistachio in the real level scene: the level run asks a nut whether its shell is open
// before anything else, so a closed good nut loses the level and an open one is eaten.

#include "tests/content/levels/level_play_fixture.h"

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "fruits/pistachio.h"
#include "fruits/pistachio_seed.h"
#include "level/gameplay.h"
#include "level/hud.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PistachioPlayTest : public LevelPlayTest {
 protected:
  // Runs frames until a whole good nut's shell is `open`; none if none is within 20 s.
  PistachioSeed* WholeGoodNut(Level& level, bool open) {
    return dynamic_cast<PistachioSeed*>(WholeGoodShell(level, open));
  }
};

TEST_F(PistachioPlayTest, PeckingAClosedGoodNutLosesTheLevel) {
  Gameplay& g = StartLevel(120);
  Level* level = g.GetCurrentLevel();
  ASSERT_NE(dynamic_cast<Pistachio*>(level), nullptr);
  PistachioSeed* nut = WholeGoodNut(*level, false);
  ASSERT_NE(nut, nullptr);
  const int left = level->SeedsLeft();
  InFrame([&] { g.SeedPecked(nut); });
  EXPECT_EQ(nut->seedState, Seed::SeedState::Default) << "a closed nut is not eaten";
  EXPECT_EQ(level->SeedsLeft(), left);
  engine_.RunFrames(2);
  EXPECT_EQ(g.hud->failed->currentStateName(), "Base Layer.Completed");
}

TEST_F(PistachioPlayTest, PeckingAnOpenGoodNutEatsIt) {
  Gameplay& g = StartLevel(120);
  Level* level = g.GetCurrentLevel();
  PistachioSeed* nut = WholeGoodNut(*level, true);
  ASSERT_NE(nut, nullptr);
  const int left = level->SeedsLeft();
  InFrame([&] { g.SeedPecked(nut); });
  EXPECT_EQ(nut->seedState, Seed::SeedState::Eaten);
  EXPECT_EQ(level->SeedsLeft(), left - 1);
  EXPECT_EQ(nut->body->Current(0).name, "open_empty");
  engine_.RunFrames(2);
  EXPECT_NE(g.hud->failed->currentStateName(), "Base Layer.Completed");
}

}  // namespace
