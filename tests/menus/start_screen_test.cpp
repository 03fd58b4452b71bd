#include "menus/start_screen.h"

#include "tests/menus/menu_scene_fixture.h"
#include "tests/support/label_contrast.h"

#include "engine/core/log.h"
#include "frame/dialogs.h"
#include "frame/money_bar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// What the host bridge logs when it is asked for an interstitial.
constexpr std::string_view kInterstitialLine = "展示插屏广告了---------------";

class StartScreenTest : public MenuSceneTest {
 protected:
  ~StartScreenTest() override { StartScreen::rewardSize = nullptr; }
  StartScreen& Screen() { return *engine_.FindByPath("Canvas/StartScreen")->GetComponent<StartScreen>(); }
  std::string_view Track0(const char* path) {
    return engine_.FindByPath(path)->GetComponent<engine::SkeletonAnimation>()->CurrentAnimation(0);
  }
};

TEST_F(StartScreenTest, EveryButtonOpensItsPanelAndTheBackKeyComesBack) {
  const struct {
    const char* button;
    const char* panel;
    const char* log;    // "" when the button logs nothing
    bool interstitial;  // asks the host for an interstitial on the way
  } cases[] = {
      {"Levels", "Canvas/Levels", "open levels", false},
      {"Skins", "Canvas/Skins", "open skins", true},
      {"Settings", "Canvas/Settings", "open settings", true},
      {"DailyBonus", "Canvas/DailyBonus", "open daily bonus", false},
      {"Modes", "Canvas/Modes", "", false},
  };
  Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    engine::LogCapture log;
    ASSERT_TRUE(Press(std::string("Canvas/StartScreen/") + c.button));
    Settle();
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_FALSE(Shown("Canvas/StartScreen"));
    if (*c.log) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.log));
    }
    EXPECT_EQ(log.Contains(kInterstitialLine), c.interstitial);
    // Every panel the start screen opens is left with the back key.
    Key(engine::Key::Escape);
    Settle();
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(Shown("Canvas/StartScreen"));
  }
  ASSERT_TRUE(Press("Canvas/StartScreen/Play"));
  Settle();
  EXPECT_TRUE(Shown("Canvas/Hud"));
}

// The skins and level lists put the coin count on a cream band: its digits turn dark there,
// and take back the colour they had when the list closes.
TEST_F(StartScreenTest, TheCoinCountIsDarkOnTheListsLightBands) {
  Enter();
  const engine::ui::Text& coins =
      *engine_.FindByPath("Canvas/MoneyBar/Coins")->GetComponent<engine::ui::Text>();
  const engine::Color before = coins.color;
  for (const char* button : {"Skins", "Levels"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Press(std::string("Canvas/StartScreen/") + button));
    Settle();
    EXPECT_LT(coins.color.r + coins.color.g + coins.color.b, 1.0f);
    Key(engine::Key::Escape);
    Settle();
    EXPECT_EQ(coins.color, before);
  }
}

// The words on the start screen stand straight on the pale sky, as does the coin count.
TEST_F(StartScreenTest, ItsWordsAndTheCoinCountReadOnTheSky) {
  Enter();
  Frames(2);  // the captions are put in the language as they start
  for (const char* label : {"Title", "Level", "PlayText", "LevelsText", "SkinsText", "DailyBonusText"}) {
    SCOPED_TRACE(label);
    EXPECT_GE(test_support::LabelContrast(engine_, std::string("Canvas/StartScreen/") + label), 4.5);
  }
  EXPECT_GE(test_support::LabelContrast(engine_, *MoneyBar::Instance()->coins), 4.5);
}

TEST_F(StartScreenTest, ASecondPressDuringTheFadeOpensNothingMore) {
  Enter();
  ASSERT_TRUE(Press("Canvas/StartScreen/Levels"));
  EXPECT_TRUE(Press("Canvas/StartScreen/Skins"));
  Settle();
  EXPECT_TRUE(Shown("Canvas/Levels"));
  EXPECT_FALSE(Shown("Canvas/Skins"));
}

TEST_F(StartScreenTest, BackKeyAsksToQuitAndYesQuits) {
  Enter();
  Key(engine::Key::Escape);
  ASSERT_TRUE(Shown("Canvas/Dialog"));
  auto text = [this](const char* path) {
    return engine_.FindByPath(std::string("Canvas/Dialog/Card/") + path)
        ->GetComponent<engine::ui::Text>()
        ->text;
  };
  EXPECT_EQ(text("Title"), "Cooravel");
  EXPECT_EQ(text("Message"), "Quit game?");
  EXPECT_EQ(text("Action/Text"), "YES");

  // The back key again dismisses the question and does nothing else; so does the cross.
  Key(engine::Key::Escape);
  EXPECT_FALSE(Shown("Canvas/Dialog"));
  EXPECT_FALSE(engine_.quitRequested());
  Key(engine::Key::Escape);
  ASSERT_TRUE(Press("Canvas/Dialog/Card/Close"));
  EXPECT_FALSE(Shown("Canvas/Dialog"));
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
  EXPECT_FALSE(engine_.quitRequested());

  Key(engine::Key::Escape);
  ASSERT_TRUE(Press("Canvas/Dialog/Card/Action"));
  EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(StartScreenTest, TheQuitQuestionBlocksTheButtonsUnderIt) {
  Enter();
  Key(engine::Key::Escape);
  for (const char* button : {"Levels", "Skins", "Settings", "Modes"}) {
    const engine::Vector2 at = engine_.FindByPath(std::string("Canvas/StartScreen/") + button)
                                   ->GetComponent<engine::ui::RectTransform>()
                                   ->screenRect()
                                   .center();
    const engine::GameObject* hit = engine::ui::PointerDispatcher::Raycast(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path().rfind("Canvas/Dialog", 0), 0u) << button << " is pressed through: " << hit->Path();
  }
}

TEST_F(StartScreenTest, LabelAndPreviewFollowTheLevelAndTheWornSkin) {
  Gameplay& g = Enter();
  auto* label = engine_.FindByPath("Canvas/StartScreen/Level")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(label->text, "关卡1");
  EXPECT_EQ(Track0("Canvas/StartScreen/Skins/Bird"), "birds_appear");

  // Wearing skin 20 (the rifle) shows as soon as the player is back on the start screen.
  InFrame([&] {
    SkinManager::GetInstance()->SetCurrentSkin(20);
    g.SetLevelNumber(4);
    g.OpenLevels();
  });
  Settle();
  Key(engine::Key::Escape);
  Settle();
  EXPECT_EQ(label->text, "关卡5");
  auto* bird = engine_.FindByPath("Canvas/StartScreen/Bird")->GetComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(bird->CurrentAnimation(0), "idle_ak47");
  EXPECT_EQ(bird->skeleton().SkinName(), "army_chick");
  EXPECT_EQ(StartScreen::PreviewAnimation(WT_Pistol), "idle_glock");
  EXPECT_EQ(StartScreen::PreviewAnimation(WT_ShotGun), "idle_shotgun");
  EXPECT_EQ(StartScreen::PreviewAnimation(WT_Knife), "idle_knife");
}

TEST_F(StartScreenTest, TheSkinsButtonAlertsOnceWhenANewBirdBecomesAffordable) {
  // The alert plays for 2.5 s before the plain idle; the plain appearance has no alert at all.
  auto alerting = [this] {
    return Track0("Canvas/StartScreen/Skins/Bird").find("_alert") != std::string_view::npos;
  };
  auto awayAndBack = [this] {
    ASSERT_TRUE(Press("Canvas/StartScreen/Levels"));
    Settle();
    Key(engine::Key::Escape);
    Settle();
  };
  Enter();
  EXPECT_FALSE(alerting());  // no worms yet
  MainManager& main = *MainManager::GetInstance();
  InFrame([&] { main.CoinsEarned(SkinManager::GetInstance()->GetSkinPrice(1)); });
  awayAndBack();
  EXPECT_TRUE(alerting());
  // The same bird does not raise it again.
  awayAndBack();
  EXPECT_FALSE(alerting());
}

TEST_F(StartScreenTest, TheBeakBirdIdlesEitherWayAtRandom) {
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) seen.insert(std::string(StartScreen::PreviewAnimation(WT_Beak)));
  EXPECT_EQ(seen, (std::set<std::string>{"idle1", "idle2"}));
}

TEST_F(StartScreenTest, PrizeIconLightsWithinASecondAndAgainAfterComingBack) {
  int32_t prize = 0;
  StartScreen::rewardSize = [&prize] { return prize; };
  Enter();
  StartScreen& screen = Screen();
  Frames(10);
  EXPECT_FALSE(screen.dailyBonusActive);
  EXPECT_NE(Track0("Canvas/StartScreen/DailyBonus/Icon"), "daily_bonus_active");

  prize = 50;
  Frames(9);  // just over a second
  EXPECT_TRUE(screen.dailyBonusActive);
  EXPECT_EQ(Track0("Canvas/StartScreen/DailyBonus/Icon"), "daily_bonus_active");

  // Away and back with the prize still waiting: the rebuilt icon lights again.
  ASSERT_TRUE(Press("Canvas/StartScreen/Levels"));
  Settle();
  Key(engine::Key::Escape);
  Settle();
  Frames(9);
  EXPECT_EQ(Track0("Canvas/StartScreen/DailyBonus/Icon"), "daily_bonus_active");

  prize = 0;
  Frames(9);
  EXPECT_FALSE(screen.dailyBonusActive);
  EXPECT_EQ(Track0("Canvas/StartScreen/DailyBonus/Icon"), "daily_bonus");
}

TEST_F(StartScreenTest, UpdateNoticeShowsOnceForAnOldStoreAndClosesToTheStartScreen) {
  engine::Prefs::SetString("stars", "3");
  EnterScene();
  ASSERT_TRUE(Shown("Canvas/Update"));
  EXPECT_FALSE(Shown("Canvas/StartScreen"));
  EXPECT_EQ(Track0("Canvas/Update/Board/SignLeft"), "appear");
  ASSERT_TRUE(Press("Canvas/Update/Board/Close"));
  Settle();
  EXPECT_FALSE(Shown("Canvas/Update"));
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
}

TEST_F(StartScreenTest, TheBackKeyClosesTheUpdateNoticeAndAsksNothingMore) {
  engine::Prefs::SetString("stars", "3");
  EnterScene();
  ASSERT_TRUE(Shown("Canvas/Update"));
  Key(engine::Key::Escape);
  Settle();
  EXPECT_FALSE(Shown("Canvas/Update"));
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
  EXPECT_FALSE(Shown("Canvas/Dialog"));  // one press, one step back
}

}  // namespace
