// A QA script walks the menus from a fresh store as a player would: every start-screen button
// and back, the skins list from the pause menu, its wheel and back key, and the quit question
// whose one answer ends the game.

#include "driver_game_rig.h"

#include <string>

using nlohmann::json;

namespace {

class DriverMenusTest : public DriverGameRig {
 protected:
  DriverMenusTest() { LoadStartScreen(); }
  json Panels() { return Send({{"op", "state"}})["panels"]; }
  bool Showing(const char* panel) {
    for (const auto& p : Panels())
      if (p == panel) return true;
    return false;
  }
  void Settle() { Send({{"op", "step"}, {"seconds", 0.6}}); }
};

TEST_F(DriverMenusTest, EveryStartScreenButtonLeadsToItsPanelAndBack) {
  const struct {
    const char* button;
    const char* panel;
    json back;  // the request that leaves the panel
  } cases[] = {
      {"Levels", "Levels", {{"op", "key"}, {"key", "Escape"}}},
      {"Skins", "Skins", {{"op", "click"}, {"path", "Canvas/Skins/Close"}}},
      {"Settings", "Settings", {{"op", "key"}, {"key", "Escape"}}},
      {"Modes", "Modes", {{"op", "key"}, {"key", "Escape"}}},
      {"DailyBonus", "DailyBonus", {{"op", "click"}, {"path", "Canvas/DailyBonus/Close"}}},
  };
  ASSERT_TRUE(Showing("StartScreen"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Send({{"op", "click"}, {"path", std::string("Canvas/StartScreen/") + c.button}});
    Settle();
    EXPECT_TRUE(Showing(c.panel));
    EXPECT_FALSE(Showing("StartScreen"));
    Send(c.back);
    Settle();
    EXPECT_FALSE(Showing(c.panel));
    EXPECT_TRUE(Showing("StartScreen"));
  }
}

TEST_F(DriverMenusTest, TheSkinsListScrollsByWheelAndAnOwnedBirdIsWornOnTheWayOut) {
  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Skins"}});
  Settle();
  ASSERT_TRUE(Showing("Skins"));
  const json before = Send({{"op", "state"}})["skins"];
  Send({{"op", "wheel"}, {"notches", -3}});
  const json after = Send({{"op", "state"}})["skins"];
  EXPECT_GT(after["scroll"].get<float>(), before["scroll"].get<float>());
  EXPECT_LE(after["scroll"].get<float>(), after["maxScroll"].get<float>());
  Send({{"op", "wheel"}, {"notches", "three"}}, false);
  Send({{"op", "wheel"}, {"notches", 1000}}, false);
  Send({{"op", "click"}, {"path", "Canvas/Skins/SkinHolder/Card18"}});  // owned: worn, and the list closes
  Settle();
  EXPECT_TRUE(Showing("StartScreen"));
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["currentSkin"]["value"], 18);
  EXPECT_EQ(Send({{"op", "state"}})["skin"], 18);
}

TEST_F(DriverMenusTest, BackKeyAsksToQuitAndYesEndsTheGame) {
  Send({{"op", "key"}, {"key", "Escape"}});
  ASSERT_TRUE(Showing("Dialog"));
  Send({{"op", "click"}, {"path", "Canvas/Dialog/Card/Close"}});
  EXPECT_FALSE(Showing("Dialog"));
  EXPECT_FALSE(engine_.quitRequested());
  Send({{"op", "key"}, {"key", "Escape"}});
  Send({{"op", "click"}, {"path", "Canvas/Dialog/Card/Action"}});
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
