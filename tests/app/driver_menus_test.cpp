// A QA script walks the menus from a fresh store as a player would: every start-screen button
// and back, the skins list from the pause menu, its wheel and back key, and the quit question
// whose one answer ends the game.

#include "driver_game_rig.h"

#include "menus/skin_manager.h"

#include <algorithm>
#include <sstream>
#include <string>

using nlohmann::json;

namespace {

class DriverMenusTest : public DriverGameRig {
 protected:
  // GoogleTest builds a new fixture for each test, so every body below starts with the start
  // screen freshly loaded.
  DriverMenusTest() { LoadStartScreen(); }
  json Panels() { return Send({{"op", "state"}})["panels"]; }
  // Asks for the state anew on each call, so the answer holds for the frames run so far. Names
  // must match in full.
  bool Showing(const char* panel) {
    for (const auto& p : Panels())
      if (p == panel) return true;
    return false;
  }
  // Runs 0.6 s of game time between a request and the check of its result, so that a panel change
  // is over when the panels are read.
  void Settle() { Send({{"op", "step"}, {"seconds", 0.6}}); }
};

TEST_F(DriverMenusTest, EveryStartScreenButtonLeadsToItsPanelAndBack) {
  // The way back is kept as a whole request, because some panels are left by the back key and
  // others by their own Close button.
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
  // All cases share one game: each must end on the start screen, since the next one clicks a
  // button there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Send({{"op", "click"}, {"path", std::string("Canvas/StartScreen/") + c.button}});
    Settle();
    EXPECT_TRUE(Showing(c.panel));
    // The start screen has to leave the list of panels, not just lie under the new one.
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
  // Negative notches move down the list: after -3 the scroll must have grown, yet not past the
  // maxScroll given in the same answer.
  EXPECT_GT(after["scroll"].get<float>(), before["scroll"].get<float>());
  EXPECT_LE(after["scroll"].get<float>(), after["maxScroll"].get<float>());
  Send({{"op", "wheel"}, {"notches", "three"}}, false);
  Send({{"op", "wheel"}, {"notches", 1000}}, false);
  Send({{"op", "click"}, {"path", "Canvas/Skins/SkinHolder/Card18"}});  // owned: worn, and the list closes
  Settle();
  EXPECT_TRUE(Showing("StartScreen"));
  // Wearing the bird must reach both the stored preference and the running game, so the card's
  // number, 18, is looked for in each.
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["currentSkin"]["value"], 18);
  EXPECT_EQ(Send({{"op", "state"}})["skin"], 18);
}

TEST_F(DriverMenusTest, TheBirdStandingUnderTheMenuWearsTheWornSkin) {
  // Read before the change, as the skin the bird wears in a fresh store. This is a name, while the
  // state's own "skin" is a number.
  const std::string pigeon = Send({{"op", "state"}})["bird"]["skin"];
  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Skins"}});
  Settle();
  Send({{"op", "click"}, {"path", "Canvas/Skins/SkinHolder/Card18"}});  // owned: worn, and the list closes
  Settle();
  ASSERT_TRUE(Showing("StartScreen"));
  const json state = Send({{"op", "state"}});
  ASSERT_EQ(state["skin"], 18);
  // The expected name comes from the manager instead of being written out here. It must also
  // differ from the first name, or a bird that never changed would pass.
  const std::string worn = SkinManager::GetInstance()->GetCurrentSkinName();
  EXPECT_NE(worn, pigeon);
  EXPECT_EQ(state["bird"]["skin"], worn);
}

TEST_F(DriverMenusTest, ATapOnAModesNameOrScoreStartsItAsOnItsPicture) {
  const struct {
    const char* part;
    const char* scene;
  } cases[] = {
      {"Football/Name", "Football"}, {"Football/Score", "Football"}, {"Feeding/Name", "Feeding"},
      {"Feeding/Score", "Feeding"},  {"Feeding/Rank", "Feeding"},    {"Football/Start", "Football"},
  };
  // A case that works leaves the game in the mode's scene, so each one loads the start screen
  // again and walks back to the modes panel.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    LoadStartScreen();
    Send({{"op", "step"}, {"seconds", 0.5}});
    Send({{"op", "click"}, {"path", "Canvas/StartScreen/Modes"}});
    Settle();
    // The finger goes to the centre of the part by coordinates, not by path, so whatever takes
    // touches at that spot gets it. A part at x 100 with width 50 is tapped at x 125.
    const json rect = Node(std::string("Canvas/Modes/Panel/") + c.part)["rect"];
    // A part that is not in the tree gives a null here too, and the test stops before it reads
    // numbers from it.
    ASSERT_TRUE(rect.is_object());
    Send({{"op", "tap"},
          {"x", rect["x"].get<double>() + rect["width"].get<double>() / 2},
          {"y", rect["y"].get<double>() + rect["height"].get<double>() / 2}});
    Send({{"op", "step"}, {"seconds", 0.6}});
    EXPECT_EQ(Send({{"op", "state"}})["scene"], c.scene);
  }
}

TEST_F(DriverMenusTest, TheVideoButtonTakesTheFirstTapRightAfterAVideoSkinsVideo) {
  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Skins"}});
  Settle();
  // One of five videos for a bird: the list stays, and the next video is not fetched yet.
  Send({{"op", "click"}, {"path", "Canvas/Skins/SkinHolder/Card4"}});
  Send({{"op", "step"}, {"frames", 2}});
  ASSERT_EQ(Send({{"op", "state"}})["ads"]["video"]["shown"], true);
  // Steps one frame at a time, for at most 240 frames, and stops at the first state without the
  // video. A longer step would let time pass and miss the moment right after the video, which is
  // what this test is about.
  for (int frame = 0; frame < 60 * 4 && Send({{"op", "state"}})["ads"]["video"]["shown"]; ++frame)
    Send({{"op", "step"}, {"frames", 1}});
  json state = Send({{"op", "state"}});
  // The loop also ends when its frames run out, so this tells a closed video from one still
  // playing.
  ASSERT_EQ(state["ads"]["video"]["shown"], false);
  ASSERT_TRUE(Showing("Skins"));
  // Counted after the first video is over, so that only what the second one pays can raise it.
  const int coins = state["coins"];

  const json rect = Node("Canvas/Skins/SkinHolder/Video")["rect"];
  ASSERT_TRUE(rect.is_object());
  Send({{"op", "tap"},
        {"x", rect["x"].get<double>() + rect["width"].get<double>() / 2},
        {"y", rect["y"].get<double>() + rect["height"].get<double>() / 2}});
  Send({{"op", "step"}, {"seconds", 1.5}});
  EXPECT_EQ(Send({{"op", "state"}})["ads"]["video"]["shown"], true) << "the tap was lost";
  // Together with the 1.5 s above this makes 4 s since the tap, by which time the coins must have
  // been paid.
  Send({{"op", "step"}, {"seconds", 2.5}});
  EXPECT_GT(Send({{"op", "state"}})["coins"].get<int>(), coins) << "the video paid nothing";
}

TEST_F(DriverMenusTest, BackKeyAsksToQuitAndYesEndsTheGame) {
  Send({{"op", "key"}, {"key", "Escape"}});
  ASSERT_TRUE(Showing("Dialog"));
  Send({{"op", "click"}, {"path", "Canvas/Dialog/Card/Close"}});
  EXPECT_FALSE(Showing("Dialog"));
  // Closing the question is not an answer to it: the game goes on, and the next back key has to
  // ask again before YES can be clicked.
  EXPECT_FALSE(engine_.quitRequested());
  Send({{"op", "key"}, {"key", "Escape"}});
  // YES ends a driven session as it closes the window: its answer is the last line.
  std::istringstream in(
      "{\"op\":\"click\",\"path\":\"Canvas/Dialog/Card/Action\"}\n{\"op\":\"step\",\"frames\":1}\n");
  std::ostringstream out;
  // Two requests go in through Serve and one line may come out: the step after YES must get no
  // answer. Send handles single requests and could not show that.
  driver_.Serve(in, out);
  EXPECT_TRUE(engine_.quitRequested());
  const std::string answers = out.str();
  EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 1) << answers;
  EXPECT_NE(answers.find("\"ok\":true"), std::string::npos) << answers;
}

// A player well into the game: coins, levels, a bought bird worn, a verdict stored.
class DriverResetTest : public DriverGameRig {
 protected:
  // The preferences are written before the scene loads, so the game starts with this progress.
  // Each test then begins with the settings panel open.
  DriverResetTest() {
    engine::Prefs::SetInt("coins", 740);
    engine::Prefs::SetInt("lastLevelUnlocked", 12);
    engine::Prefs::SetInt("currentLevelNumber", 12);
    engine::Prefs::SetInt("skinUnlocked4", 1);
    engine::Prefs::SetInt("currentSkin", 4);
    engine::Prefs::SetInt("UnderAge", 1);
    engine::Prefs::SetInt("update04Shown", 1);
    LoadStartScreen();
    Send({{"op", "click"}, {"path", "Canvas/StartScreen/Settings"}});
    Send({{"op", "step"}, {"seconds", 0.6}});
  }
  // A missing node is recorded as a failure without ending the test; the empty object lets the
  // caller still index "text" and compare a null.
  json Label(const std::string& path) {
    json node = Node(path);
    if (node.is_null()) ADD_FAILURE() << path << " is not in the tree";
    return node.is_null() ? json::object() : node;
  }
  // A node that is missing, or that has no "visible" field, counts as not visible.
  bool Visible(const std::string& path) {
    const json node = Node(path);
    return !node.is_null() && node.value("visible", false);
  }
  json Prefs() { return Send({{"op", "prefs"}})["prefs"]; }
  void AskToReset() {
    Send({{"op", "click"}, {"path", "Canvas/Settings/Panel/Reset"}});
    Send({{"op", "step"}, {"frames", 2}});
  }
};

TEST_F(DriverResetTest, TheResetAsksFirstAndEveryWayOutButDeleteKeepsTheProgress) {
  AskToReset();
  ASSERT_TRUE(Visible("Canvas/Dialog/Card/Action"));
  // The captions say "delete all" and "cancel", and the message must contain "cannot be restored".
  EXPECT_EQ(Label("Canvas/Dialog/Card/Action/Text")["text"], "全部删除");
  EXPECT_EQ(Label("Canvas/Dialog/Card/Cancel/Text")["text"], "取消");
  EXPECT_NE(Label("Canvas/Dialog/Card/Message")["text"].get<std::string>().find("无法恢复"),
            std::string::npos);
  EXPECT_EQ(Prefs()["coins"]["value"], 740) << "asking deletes nothing";

  const struct {
    const char* way;
    json request;
  } ways[] = {
      {"back key", {{"op", "key"}, {"key", "Escape"}}},
      {"cancel", {{"op", "click"}, {"path", "Canvas/Dialog/Card/Cancel"}}},
      {"close", {{"op", "click"}, {"path", "Canvas/Dialog/Card/Close"}}},
      {"a tap beside the card", {{"op", "tap"}, {"x", 540}, {"y", 120}}},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // The first way finds the question still open from above. Each way closes it, so the later
    // ones have to ask again.
    if (!Visible("Canvas/Dialog/Card")) AskToReset();
    Send(w.request);
    Send({{"op", "step"}, {"seconds", 0.6}});
    EXPECT_FALSE(Visible("Canvas/Dialog/Card"));
    const json state = Send({{"op", "state"}});
    EXPECT_TRUE(Has(state["panels"], "Settings")) << "the back key answers the question, not the panel";
    // Checked in the running game and in the store, since either could lose the coins without the
    // other.
    EXPECT_EQ(state["coins"], 740);
    EXPECT_EQ(Prefs()["coins"]["value"], 740);
  }
}

TEST_F(DriverResetTest, AConfirmedResetStartsAgainAtTheIdentityFormWithNothingOld) {
  AskToReset();
  Send({{"op", "click"}, {"path", "Canvas/Dialog/Card/Action"}});
  Send({{"op", "step"}, {"frames", 2}});
  json state = Send({{"op", "state"}});
  EXPECT_EQ(state["scene"], "Identity");
  const json prefs = Prefs();
  // The keys must be gone, not set to 0: a stored 0 would still be found by contains.
  for (const char* key : {"coins", "lastLevelUnlocked", "currentSkin", "skinUnlocked4", "UnderAge"})
    EXPECT_FALSE(prefs.contains(key)) << key;

  // Past the form, the level scene shows a first start: no coins, level 1, the first bird.
  engine_.LoadSceneNow("Scene1");
  Send({{"op", "step"}, {"seconds", 1}});
  state = Send({{"op", "state"}});
  EXPECT_EQ(state["coins"], 0);
  EXPECT_EQ(state["skin"], 0);
  // The stored level is an index from 0 while the label counts from 1, so 0 here and "关卡1" (level
  // 1) below are the same level.
  EXPECT_EQ(state["level"]["lastLevelUnlocked"], 0);
  EXPECT_EQ(Label("Canvas/StartScreen/Level")["text"], "关卡1");
}

}  // namespace
