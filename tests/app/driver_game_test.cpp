// The driver plays the real game the way a QA script would: only JSON lines in
// and out, from the first scene to the second level.

#include "driver_game_rig.h"

#include "content/scenes/game_content.h"
#include "content/scenes/identity_scene.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

class DriverGameTest : public DriverGameRig {
 protected:
  DriverGameTest() {
    // A verified adult: the identity screen goes on by itself after its notice.
    saved::Set(saved::UnderAge, 1);
    RegisterGameContent(engine_);
    engine_.LoadSceneNow(kIdentitySceneName);
  }
};

TEST_F(DriverGameTest, BootPlayLevelZeroWinAndGoOnToLevelOne) {
  Send({{"op", "step"}, {"seconds", 6}});
  json state = Send({{"op", "state"}});
  ASSERT_EQ(state["scene"], "Scene1");
  ASSERT_TRUE(Has(state["panels"], "StartScreen")) << state["panels"].dump();

  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Play"}});
  // Play by the state alone: peck whenever the seed under the beak is worth it;
  // a tap also ends the opening lesson once it may be skipped.
  state = PlayToTheEnd();
  ASSERT_TRUE(Has(state["panels"], "FinalScreen")) << "the level never ended";
  Send({{"op", "step"}, {"seconds", 3}});  // the stars light up
  state = Send({{"op", "state"}});
  EXPECT_GT(state["stars"].get<std::string>()[0], '0');
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["lastLevelUnlocked"]["value"], 1);

  Send({{"op", "click"}, {"path", "Canvas/FinalScreen/Buttons/Continue"}});
  Send({{"op", "step"}, {"seconds", 2}});
  state = Send({{"op", "state"}});
  EXPECT_EQ(state["scene"], "Scene1");
  EXPECT_EQ(state["level"]["levelNumber"], 1);
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["currentLevelNumber"]["value"], 1);
}

}  // namespace
