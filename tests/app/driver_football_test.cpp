// A driver script plays a football game to its end the way a QA script would: from the start
// screen's modes button into the mode, taps on the ball's half of the screen, arrow keys to balance, then
// the ball is let fall, the best score is read back and the home button leads out.

#include "driver_game_rig.h"

#include "engine/core/random.h"

using nlohmann::json;

namespace {

class DriverFootballTest : public DriverGameRig {
 protected:
  DriverFootballTest() {
    engine::Random::InitState(5);
    LoadStartScreen();
  }
};

TEST_F(DriverFootballTest, PlaysAGameToItsEndAndLeavesByTheHomeButton) {
  StartMode("Football");
  Send({{"op", "step"}, {"seconds", 0.6}});
  ASSERT_EQ(Send({{"op", "state"}})["scene"], "Football");

  const int width = engine_.screenWidth();
  int kickedAt = -1;
  std::string held;
  json football;
  for (int i = 0; i < 60 * 120; ++i) {
    football = Send({{"op", "state"}})["football"];
    ASSERT_TRUE(football.is_object());
    const int state = football["state"], score = football["score"];
    if (state == 4) break;
    const bool playing = score < 8;
    const float y = football["ballPosition"][1], vy = football["ballVelocity"][1];
    if (state == 1 && playing && kickedAt != score && vy < 0 &&
        y - football["target"][1].get<float>() <= -vy * 0.15f) {
      kickedAt = score;
      const int x = football["side"] == 0 ? width / 4 : width * 3 / 4;
      Send({{"op", "tap"}, {"x", x}, {"y", 600}});
      continue;
    }
    std::string want;
    if (state == 3 && playing) {
      const float p = football["balance"]["position"], v = football["balance"]["velocity"];
      want = p + 0.5f * v > 0 ? "Left" : "Right";
    }
    if (want != held) {
      if (!held.empty()) Send({{"op", "key"}, {"key", held}, {"action", "up"}});
      if (!want.empty()) Send({{"op", "key"}, {"key", want}, {"action", "down"}});
      held = want;
    }
    Send({{"op", "step"}, {"frames", 1}});
  }
  ASSERT_EQ(football["state"], 4) << "the game never ended";
  const int score = football["score"];
  EXPECT_GE(score, 8);

  const json after = Send({{"op", "state"}});
  EXPECT_EQ(after["hud"]["Canvas/Hud/BestScore"], "new record");
  EXPECT_EQ(after["hud"]["Canvas/Hud/Score"], std::to_string(score));
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["footballScore"]["value"], score);

  // Two seconds of bouncing, then a new game.
  Send({{"op", "step"}, {"seconds", 2.2}});
  const json next = Send({{"op", "state"}});
  EXPECT_EQ(next["scene"], "Football");
  EXPECT_EQ(next["football"]["score"], 0);
  EXPECT_NE(next["football"]["state"], 4);

  Send({{"op", "click"}, {"path", "Canvas/Home"}});
  Send({{"op", "step"}, {"seconds", 0.6}});
  const json home = Send({{"op", "state"}});
  EXPECT_EQ(home["scene"], "Scene1");
  EXPECT_NE(std::find(home["panels"].begin(), home["panels"].end(), "StartScreen"), home["panels"].end());
}

}  // namespace
