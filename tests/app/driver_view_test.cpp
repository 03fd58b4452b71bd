// What a QA script sees through the driver is what a player sees: interface elements have
// their rectangles on screen (a tap at a button's centre presses it), labels their texts, what
// a full fade hides is not visible, and the state shows the star clock, the end screen and
// where the scene goes next.

#include "driver_game_rig.h"

#include <functional>
#include <string>

using nlohmann::json;

namespace {

class DriverViewTest : public DriverGameRig {
 protected:
  DriverViewTest() { LoadStartScreen(); }

  // The `tree` node at `path`, or null.
  static json Find(const json& nodes, const std::string& path) {
    for (const json& n : nodes) {
      if (n["path"] == path) return n;
      if (n.contains("children")) {
        json found = Find(n["children"], path);
        if (!found.is_null()) return found;
      }
    }
    return nullptr;
  }
  json Node(const std::string& path) { return Find(Send({{"op", "tree"}})["objects"], path); }
};

TEST_F(DriverViewTest, ATapAtAButtonsRectanglePressesItAndLabelsReadAsShown) {
  Send({{"op", "step"}, {"seconds", 1}});
  const json play = Node("Canvas/StartScreen/Play");
  ASSERT_TRUE(play.contains("rect")) << play.dump();
  EXPECT_TRUE(play["visible"].get<bool>());
  const json& r = play["rect"];
  EXPECT_GT(r["width"].get<double>(), 100);
  EXPECT_GT(r["height"].get<double>(), 100);
  // Its caption reads as the player sees it, in the game's language, not as a key.
  EXPECT_EQ(Node("Canvas/StartScreen/PlayText")["text"], "开始游戏");
  EXPECT_EQ(Node("Canvas/MoneyBar/Coins")["text"], "0");

  // A finger just outside the button presses nothing; at its centre it starts the level.
  Send({{"op", "tap"}, {"x", r["x"].get<double>() - 20}, {"y", r["y"].get<double>() + 10}});
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_TRUE(Has(Send({{"op", "state"}})["panels"], "StartScreen"));
  Send({{"op", "tap"},
        {"x", r["x"].get<double>() + r["width"].get<double>() / 2},
        {"y", r["y"].get<double>() + r["height"].get<double>() / 2}});
  Send({{"op", "step"}, {"seconds", 1}});
  const json state = Send({{"op", "state"}});
  EXPECT_FALSE(Has(state["panels"], "StartScreen")) << state["panels"].dump();
  EXPECT_TRUE(Has(state["panels"], "Hud")) << state["panels"].dump();
  // The start screen is gone, so none of it shows, though the tree still lists it.
  EXPECT_FALSE(Node("Canvas/StartScreen/Play")["visible"].get<bool>());
  EXPECT_EQ(Node("Canvas/Hud/Level")["text"], "LEVEL: 1");
}

TEST_F(DriverViewTest, StateShowsTheStarClockTheEndScreenAndWhereTheSceneGoes) {
  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Play"}});
  double lastFill = 2;
  bool clockSeen = false, fillFell = true;
  const json end = PlayToTheEnd([&](const json& state) {
    const json& level = state["level"];
    if (level.value("paused", true) || !level.contains("starClock")) return;
    // Level 0 (index) asks 3 stars within its record's time; the clock drains toward it.
    EXPECT_GT(level["timeFor2Stars"].get<double>(), level["timeFor3Stars"].get<double>());
    EXPECT_EQ(level["restartType"], 0) << "opened from the start screen";
    const double fill = level["starClock"]["star3Fill"];
    clockSeen = true;
    fillFell = fillFell && fill <= lastFill;
    lastFill = fill;
  });
  EXPECT_TRUE(clockSeen);
  EXPECT_TRUE(fillFell) << "the three-star fill never rises";
  EXPECT_LT(lastFill, 1);
  ASSERT_TRUE(end.contains("endScreen")) << end.dump();
  EXPECT_FALSE(end["endScreen"]["failed"].get<bool>());
  EXPECT_EQ(end["endScreen"]["title"], "关卡1");

  // The stars light one by one; once all have, the screen shows what was stored.
  Send({{"op", "step"}, {"seconds", 3}});
  json state = Send({{"op", "state"}});
  EXPECT_EQ(state["endScreen"]["subtitle"], "成功过关！");
  const int stored = state["stars"].get<std::string>()[0] - '0';
  EXPECT_GE(stored, 1);
  EXPECT_EQ(state["endScreen"]["stars"], stored);

  // Continue: the scene fades out toward a level run. At the fade's darkest frame nothing
  // under it is visible; the next scene is handed its reason and the new run shows it.
  Send({{"op", "click"}, {"path", "Canvas/FinalScreen/Buttons/Continue"}});
  EXPECT_EQ(Send({{"op", "state"}})["level"]["restartType"], 2);
  bool hidden = false, handed = false;
  for (int frame = 0; frame < 120 && !(hidden && handed); ++frame) {
    const json continueButton = Node("Canvas/FinalScreen/Buttons/Continue");
    if (!continueButton.is_null() && continueButton["activeInHierarchy"].get<bool>()) {
      hidden =
          hidden || (!continueButton["visible"].get<bool>() && Node("Canvas/Fade")["visible"].get<bool>());
    }
    handed = handed || Send({{"op", "state"}})["restartType"] == 2;
    Send({{"op", "step"}, {"frames", 1}});
  }
  EXPECT_TRUE(hidden) << "the fade never hid the end screen";
  EXPECT_TRUE(handed) << "the pending restart was never seen";
  Send({{"op", "step"}, {"seconds", 1}});
  state = Send({{"op", "state"}});
  EXPECT_EQ(state["restartType"], 0) << "taken by the scene that started";
  EXPECT_EQ(state["level"]["levelNumber"], 1);
  EXPECT_EQ(state["level"]["restartType"], 2);
  EXPECT_FALSE(state.contains("endScreen"));
}

}  // namespace

// A landscape window shows the screen as a column between bars: the tree's rectangles are where
// the button is in the window, and a tap there (window coordinates too) presses it.
TEST_F(DriverViewTest, RectanglesAndTapsAreInWindowCoordinatesBesideTheBars) {
  engine_.SetScreenOrigin(660, 0);  // a 1080 x 1920 column in a 2400 x 1920 window
  Send({{"op", "step"}, {"seconds", 1}});
  const json play = Node("Canvas/StartScreen/Play");
  const json& r = play["rect"];
  const double cx = r["x"].get<double>() + r["width"].get<double>() / 2;
  const double cy = r["y"].get<double>() + r["height"].get<double>() / 2;
  EXPECT_GT(cx, 660 + 300);  // the button is in the middle of the column, not of its left part
  EXPECT_LT(cx, 660 + 780);
  // Where the button is on the screen alone is on the left bar in the window: nothing is pressed.
  Send({{"op", "tap"}, {"x", cx - 660}, {"y", cy}});
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_TRUE(Has(Send({{"op", "state"}})["panels"], "StartScreen"));
  Send({{"op", "tap"}, {"x", cx}, {"y", cy}});
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_TRUE(Has(Send({{"op", "state"}})["panels"], "Hud"));
}
