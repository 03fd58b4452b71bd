#include "level_screen_fixture.h"

#include "content/levels/level_catalog.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const content::LevelRecord& Record(int i) {
  const content::LevelCatalog* catalog = content::LevelCatalog::Current();
  EXPECT_NE(catalog, nullptr);
  return *catalog->Find(i);
}

// The stars each icon shows: yellow ones lit, black ones standing for the rest.
void ExpectStars(const LevelIcon& icon, int stars) {
  const engine::Ref<engine::ui::Image> yellow[] = {icon.yellowStar1, icon.yellowStar2, icon.yellowStar3};
  const engine::Ref<engine::ui::Image> black[] = {icon.blackStar1, icon.blackStar2, icon.blackStar3};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("star " + std::to_string(k + 1));
    EXPECT_EQ(yellow[k]->gameObject()->activeSelf(), k < stars);
    EXPECT_EQ(black[k]->gameObject()->activeSelf(), k >= stars);
  }
}

enum class Look { Current, Reachable, VideoOffer, Locked };

void ExpectLook(const LevelIcon& icon, Look look) {
  EXPECT_EQ(LevelScreenTest::Shown(icon.activePicture), look == Look::Current);
  EXPECT_EQ(LevelScreenTest::Shown(icon.passedPicture), look == Look::Reachable || look == Look::VideoOffer);
  EXPECT_EQ(LevelScreenTest::Shown(icon.lockedPicture), look == Look::Locked);
  EXPECT_EQ(LevelScreenTest::Shown(icon.pictureForVideo), look == Look::VideoOffer);
  EXPECT_EQ(icon.isNext, look == Look::VideoOffer);
}

TEST_F(LevelScreenTest, IconsShowStoredStarsLocksFogAndFruit) {
  // Level 14 is the first foggy one; 16 is the furthest reached and so the current level.
  Enter(16, "3210" + std::string(10, '0') + "2");
  OpenList();
  ASSERT_EQ(Screen()->icons().size(), 260u);

  struct Case {
    int level;
    Look look;
    int stars;
  };
  const Case cases[] = {{0, Look::Reachable, 3},   {1, Look::Reachable, 2},  {2, Look::Reachable, 1},
                        {3, Look::Reachable, 0},   {14, Look::Reachable, 2}, {16, Look::Current, 0},
                        {17, Look::VideoOffer, 0}, {18, Look::Locked, 0},    {259, Look::Locked, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const LevelIcon& icon = Icon(c.level);
    ExpectLook(icon, c.look);
    if (c.look == Look::Reachable) {
      ExpectStars(icon, c.stars);
      EXPECT_EQ(Shown(icon.cloud), Record(c.level).hasFog);
      EXPECT_EQ(icon.number->text, std::to_string(c.level + 1));
    }
    // Every kind's tint comes from its fruit, shown or not.
    EXPECT_EQ(icon.passedPicture->color, *icon.FruitColor(static_cast<int>(Record(c.level).fruitType)));
  }
  // Blocks of other kinds take their own tint.
  ASSERT_EQ(Record(45).fruitType, Level::FruitType::Garnet);
  EXPECT_EQ(Icon(45).passedPicture->color, Icon(45).garnetColor);
  EXPECT_NE(Icon(45).garnetColor, Icon(0).cornColor);
  EXPECT_EQ(Icon(16).activeNumber->text, "17");
  EXPECT_EQ(Icon(17).number->text, "18");
  // The video offer shows no empty stars under its badge.
  EXPECT_FALSE(Shown(Icon(17).blackStar1));
  EXPECT_FALSE(Shown(Icon(17).cloud));
  // A foggy level that is locked shows no cloud.
  ASSERT_TRUE(Record(18).hasFog);
  EXPECT_FALSE(Shown(Icon(18).cloud));
}

TEST_F(LevelScreenTest, HeadersOfBlocksOutOfReachTakeTheLockedColour) {
  struct Case {
    int lastUnlocked;
    int ownColourBlocks;  // blocks 0 .. n-1 keep their colour
  };
  for (const Case c : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{259, 13}}) {
    SCOPED_TRACE("last unlocked " + std::to_string(c.lastUnlocked));
    Enter(c.lastUnlocked);
    LevelScreen& screen = OpenList();
    ASSERT_EQ(screen.tops.size(), 13u);
    for (int b = 0; b < 13; ++b) {
      const engine::Color color =
          screen.tops[static_cast<size_t>(b)]->GetComponent<engine::ui::Image>()->color;
      EXPECT_EQ(color == screen.colorTopLocked, b >= c.ownColourBlocks) << "block " << b;
    }
  }
}

TEST_F(LevelScreenTest, ChoosingAReachableLevelPlaysIt) {
  Gameplay& g = Enter(6);
  OpenList();
  ASSERT_TRUE(Press(IconPath(3)));
  EXPECT_EQ(g.GetLevelNumber(), 3);
  EXPECT_EQ(engine::Prefs::GetInt("currentLevelNumber"), 3);
  Settle();
  Frames(8);  // the tutorial-free bird arrival
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown("Canvas/StartScreen"));
  EXPECT_TRUE(Shown("Canvas/Hud"));
  ASSERT_NE(g.GetCurrentLevel(), nullptr);
  EXPECT_EQ(g.GetCurrentLevel()->gameObject()->name(), "Level3");
  EXPECT_EQ(engine_.FindObjectsOfType<Level>().size(), 1u);
  EXPECT_FALSE(g.IsPaused()) << "the bird never landed";
}

TEST_F(LevelScreenTest, ASecondTapWhileLeavingDoesNotBuildASecondLevel) {
  Gameplay& g = Enter(6);
  OpenList();
  ASSERT_TRUE(Press(IconPath(3)));
  Frames(1);
  Press(IconPath(4));
  Settle();
  Frames(8);
  EXPECT_EQ(g.GetLevelNumber(), 3);
  EXPECT_EQ(engine_.FindObjectsOfType<Level>().size(), 1u);
}

TEST_F(LevelScreenTest, LockedLevelsCannotBeChosen) {
  struct Case {
    const char* what;
    int lastUnlocked;
    int tapped;
  };
  const Case cases[] = {{"locked", 6, 9}, {"locked, far", 6, 259}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Gameplay& g = Enter(c.lastUnlocked);
    const int levelBefore = g.GetLevelNumber();
    OpenList();
    ASSERT_TRUE(Press(IconPath(c.tapped)));
    Settle();
    EXPECT_EQ(g.GetLevelNumber(), levelBefore);
    EXPECT_EQ(g.GetLastLevelUnlocked(), c.lastUnlocked);
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_EQ(g.GetCurrentLevel(), nullptr);
  }
}

TEST_F(LevelScreenTest, VideoOfferWithNoRewardChangesNothing) {
  Gameplay& g = Enter(6);
  OpenList();
  ASSERT_TRUE(Press(IconPath(7)));  // the advertising stand-in answers: no reward
  Settle();
  EXPECT_EQ(g.GetLastLevelUnlocked(), 6);
  EXPECT_EQ(g.GetLevelNumber(), 6);
  EXPECT_EQ(engine::Prefs::GetInt("lastLevelUnlocked"), 6);
  EXPECT_TRUE(Shown(kPanel));
}

TEST_F(LevelScreenTest, RewardedVideoUnlocksTheLevelAndReturnsToTheStartScreen) {
  Gameplay& g = Enter(6);
  OpenList();
  engine::LogCapture log;
  ASSERT_TRUE(Press(IconPath(7)));  // remembers level 7 and asks for the video
  EXPECT_EQ(g.GetLastLevelUnlocked(), 6);
  Frames(16);  // with no host the video pays 2 s after it was asked for
  EXPECT_EQ(g.GetLastLevelUnlocked(), 7);
  EXPECT_EQ(g.GetLevelNumber(), 7);
  EXPECT_EQ(engine::Prefs::GetInt("lastLevelUnlocked"), 7);
  EXPECT_EQ(engine::Prefs::GetInt("currentLevelNumber"), 7);
  EXPECT_TRUE(log.AnyLineHas("level 8 unlocked"));
  Settle();
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
  EXPECT_EQ(g.GetCurrentLevel(), nullptr);

  // Reopened in the same visit, the icons keep their old look; the tap reads live progress.
  OpenList();
  ExpectLook(Icon(7), Look::VideoOffer);
  ASSERT_TRUE(Press(IconPath(7)));
  Settle();
  Frames(8);
  ASSERT_NE(g.GetCurrentLevel(), nullptr);
  EXPECT_EQ(g.GetCurrentLevel()->gameObject()->name(), "Level7");
}

TEST_F(LevelScreenTest, CloseButtonAndBackKeyReturnToTheStartScreen) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    Enter(3);
    OpenList();
    if (backKey) {
      engine_.input().QueueKeyDown(engine::Key::Escape);
      Frames(1);
      engine_.input().QueueKeyUp(engine::Key::Escape);
    } else {
      ASSERT_TRUE(Press(std::string(kPanel) + "/Close"));
    }
    Settle();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("Canvas/StartScreen"));
  }
}

TEST_F(LevelScreenTest, EnteringTheSceneForTheListOpensIt) {
  Enter(3);
  MainManager::GetInstance()->Restart(RT_Levels);
  Frames(3);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_FALSE(Shown("Canvas/StartScreen"));
  EXPECT_EQ(Screen()->icons().size(), 260u);
}

// ---- scrolling ----------------------------------------------------------------------------

class LevelListScroll : public LevelScreenTest {
 protected:
  // Holds the pointer down on the list's backdrop, moves it by `dys` canvas units frame by
  // frame and lets go (the test screen is the reference size: a pixel is a canvas unit).
  void Drag(std::initializer_list<float> dys, engine::Vector2 at = {540, 300}) {
    engine_.input().QueuePointerDown(at);
    Frames(1);
    for (float dy : dys) {
      at.y += dy;
      engine_.input().QueuePointerMove(at);
      Frames(1);
    }
    engine_.input().QueuePointerUp(at);
    Frames(1);
  }
  float Y() { return Screen()->GetScrollPosition().y; }
  float HeaderY(int b) {
    LevelScreen* s = Screen();
    return s->levelHolder->anchoredPosition().y + s->tops[static_cast<size_t>(b)]->anchoredPosition().y;
  }
  float HeaderHeight(int b) { return Screen()->tops[static_cast<size_t>(b)]->sizeDelta().y; }
};

TEST_F(LevelListScroll, OpensAtTheFirstBlockWithItsHeaderStuckAndTall) {
  Enter(0);
  LevelScreen& screen = OpenList();
  EXPECT_EQ(Y(), screen.minScroll);
  EXPECT_EQ(HeaderHeight(0), 400);
  EXPECT_EQ(HeaderHeight(1), 200);
}

TEST_F(LevelListScroll, FlingCoastsUnderFrictionAndStopsAtTheTop) {
  Enter(0);
  LevelScreen& screen = OpenList();
  Drag({100});  // 100 units in one 0.125 s frame: 800 units/s upward
  const float speedAfterRelease = screen.GetScrollSpeed();
  EXPECT_GT(speedAfterRelease, 0);
  EXPECT_GT(Y(), screen.minScroll);
  float previousY = Y(), previousSpeed = speedAfterRelease;
  int frames = 0;
  while (screen.GetScrollSpeed() > 0 && frames++ < 40) {
    Frames(1);
    // 1000 units/s squared at 0.125 s frames.
    EXPECT_FLOAT_EQ(previousSpeed - screen.GetScrollSpeed(), std::min(previousSpeed, 125.0f));
    EXPECT_GT(Y(), previousY);
    previousY = Y();
    previousSpeed = screen.GetScrollSpeed();
  }
  EXPECT_EQ(screen.GetScrollSpeed(), 0);
  const float rest = Y();
  Frames(3);
  EXPECT_EQ(Y(), rest);

  // Dragged down past the start, the list stops dead at minScroll.
  Drag({-400, -400});
  EXPECT_EQ(Y(), screen.minScroll);
  EXPECT_EQ(screen.GetScrollSpeed(), 0);
}

TEST_F(LevelListScroll, UpwardDragCancelsTheTapButADownwardOneDoesNot) {
  Gameplay& g = Enter(6);
  OpenList();
  engine::GameObject* icon = engine_.FindByPath(IconPath(4));
  ASSERT_NE(icon, nullptr);
  const engine::Vector2 at = icon->GetComponent<engine::ui::RectTransform>()->screenRect().center();

  Drag({3, -3}, at);  // moved up a little, back to where it began: a drag
  EXPECT_TRUE(Screen()->IsPointerMoved());
  Settle();
  EXPECT_EQ(g.GetLevelNumber(), 6);
  EXPECT_TRUE(Shown(kPanel));

  Drag({-3, 3}, at);  // down first: every upward step still makes it a drag
  EXPECT_TRUE(Screen()->IsPointerMoved());

  Drag({-2, -2}, {at.x, at.y + 4});  // only down, released over the icon: a tap
  EXPECT_FALSE(Screen()->IsPointerMoved());
  EXPECT_EQ(g.GetLevelNumber(), 4);
}

TEST_F(LevelListScroll, HeadersStickAtTheTopWhileTheirBlockScrollsPast) {
  Enter(0);
  LevelScreen& screen = OpenList();
  const float stuck = HeaderY(0);
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageDown"));
  Frames(1);
  EXPECT_EQ(Y(), screen.minScroll + LevelScreen::blockHeight);
  EXPECT_FLOAT_EQ(HeaderY(1), stuck);  // arrived exactly at the sticky place
  const float header2 = HeaderY(2);

  Drag({200, 200, 200});
  const float moved = Y() - (screen.minScroll + LevelScreen::blockHeight);
  EXPECT_GT(moved, 600);
  EXPECT_FLOAT_EQ(HeaderY(1), stuck);            // stuck while its block passes
  EXPECT_FLOAT_EQ(HeaderY(2), header2 + moved);  // the next one comes up with the list
  EXPECT_EQ(HeaderHeight(1), 400);
  EXPECT_EQ(HeaderHeight(2), 200);
  // Past its band the header stays where it was last put and leaves with the list.
  while (Y() < screen.minScroll + LevelScreen::blockHeight * 2 + 100 && Y() < screen.maxScroll) Drag({200});
  EXPECT_GT(HeaderY(1), stuck + 50);
  EXPECT_FLOAT_EQ(HeaderY(2), stuck);

  // Scrolled back below its band, a header goes home to its place in the list.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Press(std::string(kPanel) + "/PageUp"));
  Frames(1);
  EXPECT_EQ(Y(), screen.minScroll);
  EXPECT_FLOAT_EQ(HeaderY(1), stuck - LevelScreen::blockHeight);
  EXPECT_FLOAT_EQ(HeaderY(2), stuck - 2 * LevelScreen::blockHeight);
}

TEST_F(LevelListScroll, APageReachedFromInsideTheNextBlockShowsItsHeaderInPlace) {
  Enter(0);
  LevelScreen& screen = OpenList();
  const float stuck = HeaderY(0);
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageDown"));
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageDown"));
  Frames(1);
  // Part way down block 2, its header stuck at the top; the up arrow goes back to its start.
  Drag({200, 200, 200});
  ASSERT_GT(Y(), screen.minScroll + 2 * LevelScreen::blockHeight + 500);
  ASSERT_FLOAT_EQ(HeaderY(2), stuck);
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageUp"));
  Frames(1);
  ASSERT_EQ(Y(), screen.minScroll + 2 * LevelScreen::blockHeight);
  EXPECT_FLOAT_EQ(HeaderY(2), stuck) << "the header is not at the top of the screen";
  EXPECT_EQ(HeaderHeight(2), 400) << "the title band has lost its background";
  EXPECT_FLOAT_EQ(HeaderY(3), stuck - LevelScreen::blockHeight);
}

TEST_F(LevelListScroll, PagesStepOneBlockAndStayInBounds) {
  Enter(0);
  LevelScreen& screen = OpenList();
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageUp"));
  EXPECT_EQ(Y(), screen.minScroll);
  for (int page = 1; page <= 14; ++page) {
    ASSERT_TRUE(Press(std::string(kPanel) + "/PageDown"));
    EXPECT_EQ(Y(), std::min(screen.maxScroll, screen.minScroll + LevelScreen::blockHeight * page));
  }
  EXPECT_EQ(Y(), screen.maxScroll);
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageUp"));
  EXPECT_EQ(Y(), screen.maxScroll - LevelScreen::blockHeight);
}

}  // namespace

TEST_F(LevelListScroll, TheMouseWheelMovesARowANotchAndStaysInTheList) {
  Enter(0);
  LevelScreen& screen = OpenList();
  engine_.input().QueueWheel(-3);  // towards the player: later levels
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), screen.minScroll + 720);
  EXPECT_EQ(screen.GetScrollSpeed(), 0);
  engine_.input().QueueWheel(10);
  Frames(1);
  EXPECT_EQ(Y(), screen.minScroll);
}
