#include "level/hud.h"

#include "level_run_fixture.h"

#include "content/scenes/identity_scene.h"
#include "engine/core/log.h"
#include "engine/ui/pointer_dispatcher.h"
#include "publisher/timer_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using ST = Seed::SeedType;

class HudTest : public LevelRunTest {
 protected:
  Hud& hud() { return *Gameplay::Instance()->hud; }
  engine::GameObject* At(const char* path) {
    engine::GameObject* o = engine_.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Press(const char* path) { return engine::ui::PointerDispatcher::Click(At(path)); }
  void Tap() {
    engine_.input().QueuePointerDown({540, 900});
    engine_.Step();
    engine_.input().QueuePointerUp({540, 900});
  }

  // Presses play on a level with a tutorial and runs up to the frame the tutorial appears.
  void UntilTutorial(TutorialType type) {
    TestRingConfig config;
    config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
    config.tutorialType = type;
    TestRing::config = config;
    EnterScene().Play();
    for (int i = 0; i < 10 && !hud().tutorial->gameObject()->activeSelf(); ++i) engine_.Step();
    ASSERT_TRUE(hud().tutorial->gameObject()->activeSelf());
    ASSERT_EQ(hud().tutorial->Current().name, "appear");
  }

  // Fails the level with a bad seed while the only good seed is left, so the offer comes;
  // runs until the offer shows.
  Gameplay& UntilReviveOffer() {
    TestRingConfig config;
    config.seeds = {{ST::Bad, {0, 0}}, {ST::Good, {3, 3}}};
    Gameplay& g = StartLevel(config);
    Peck();
    Frames(2);  // the offer comes 0.25 s after the failure
    EXPECT_TRUE(hud().revive->activeSelf());
    return g;
  }

  static int EndScreenRequests(const engine::LogCapture& log) {
    return static_cast<int>(
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [](const engine::LogLine& l) { return l.text.find("游戏结束") != std::string::npos; }));
  }
};

TEST_F(HudTest, ShowsTheLevelNumberAsThePlayerCountsIt) {
  StartLevel({});
  EXPECT_EQ(hud().level->text, "LEVEL: 1");
}

TEST_F(HudTest, TutorialIgnoresTapsInItsFirstHalfSecondAndEndsAtOnceOnALaterOne) {
  struct Case {
    int tapFrame;  // frames after the one the tutorial appeared in (0.125 s each)
    bool endsThen;
  };
  for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{20, true}}) {
    SCOPED_TRACE(c.tapFrame);
    UntilTutorial(TT_Worm);
    Frames(c.tapFrame - 1);
    Tap();
    EXPECT_EQ(hud().tutorial->Current().name == "disappear", c.endsThen);
    EXPECT_EQ(hud().tapToContinue->activeSelf(), !c.endsThen && c.tapFrame >= 4);
    if (!c.endsThen) {
      Frames(4);
      EXPECT_EQ(hud().tutorial->Current().name, "worm");
      EXPECT_TRUE(Gameplay::Instance()->IsPaused());
    }
  }
}

TEST_F(HudTest, TutorialEndsByItselfAfterTheLessonThenTheBirdFliesIn) {
  UntilTutorial(TT_Bomb);
  Frames(4);  // the guard ends: the lesson starts in this frame
  EXPECT_EQ(hud().tutorial->Current().name, "tnt");
  EXPECT_EQ(hud().tutorialSoundBad->playCount(), 1);
  EXPECT_EQ(hud().tutorialSoundGood->playCount(), 0);
  // 8.267 s of 0.125 s frames: 67 frames counted down, the 67th reaches zero.
  Frames(66);
  EXPECT_EQ(hud().tutorial->Current().name, "tnt");
  Frames(1);
  EXPECT_EQ(hud().tutorial->Current().name, "disappear");
  EXPECT_FALSE(hud().tapToContinue->activeSelf());
  Frames(5);  // 0.5333 s
  EXPECT_FALSE(hud().tutorial->gameObject()->activeSelf());
  Frames(5);
  EXPECT_FALSE(Gameplay::Instance()->IsPaused());
}

TEST_F(HudTest, TutorialLessonAndVoiceFollowTheType) {
  struct Case {
    TutorialType type;
    const char* lesson;
    int good, bad;  // voice plays
  };
  const Case cases[] = {{TT_GoodAndBad, "corn2", 1, 0}, {TT_Bomb, "tnt", 0, 1}, {TT_Worm, "worm", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lesson);
    UntilTutorial(c.type);
    Frames(4);
    EXPECT_EQ(hud().tutorial->Current().name, c.lesson);
    EXPECT_EQ(hud().tutorialSoundGood->playCount(), c.good);
    EXPECT_EQ(hud().tutorialSoundBad->playCount(), c.bad);
  }
}

TEST_F(HudTest, ReviveOfferLeftAloneTurnsIntoTheFailureScreenAfterFiveSeconds) {
  Gameplay& g = UntilReviveOffer();
  engine::LogCapture log;
  Frames(39);  // 4.875 s
  EXPECT_TRUE(hud().revive->activeSelf());
  EXPECT_EQ(EndScreenRequests(log), 0);
  Frames(1);
  EXPECT_FALSE(hud().revive->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "游戏结束------------------------True"));
  Frames(3);  // behind the fade
  EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
  EXPECT_TRUE(g.finalScreen->isFailScreen);
}

TEST_F(HudTest, VideoPressHidesTheOfferSoTheTimeoutDoesNothing) {
  Gameplay& g = UntilReviveOffer();
  Frames(8);
  engine::LogCapture log;
  ASSERT_TRUE(Press("Canvas/Hud/Revive/Panel/Video"));
  EXPECT_FALSE(hud().revive->activeSelf());
  // With no host the video pays after 2 s and the level goes on; the offer's timeout passing
  // later ends nothing.
  Frames(45);
  EXPECT_EQ(EndScreenRequests(log), 0);
  EXPECT_FALSE(g.IsPaused());
  EXPECT_FALSE(g.finalScreen->gameObject()->activeSelf());
}

TEST_F(HudTest, VideoAnswerDecidesBetweenPlayAndTheFailureScreen) {
  for (const bool success : {true, false}) {
    SCOPED_TRACE(success);
    Gameplay& g = UntilReviveOffer();
    hud().revive->SetActive(false);  // as the video press leaves it
    engine::LogCapture log;
    InFrame([&] { hud().ReviveCallback(success); });
    EXPECT_EQ(g.IsPaused(), !success);
    Frames(45);
    EXPECT_EQ(EndScreenRequests(log), success ? 0 : 1);
    EXPECT_EQ(g.finalScreen->gameObject()->activeSelf(), !success);
  }
}

TEST_F(HudTest, CloseButtonOrTheBackKeyDeclinesTheOfferAtOnce) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "close button");
    Gameplay& g = UntilReviveOffer();
    if (key) {
      engine_.input().QueueKeyDown(engine::Key::Escape);
      Frames(1);
      engine_.input().QueueKeyUp(engine::Key::Escape);
    } else {
      ASSERT_TRUE(Press("Canvas/Hud/Revive/Panel/Close"));
    }
    EXPECT_FALSE(hud().revive->activeSelf());
    Frames(3);
    EXPECT_FALSE(hud().pauseMenu->activeSelf());  // the key is not also a pause
    EXPECT_TRUE(g.finalScreen->isFailScreen);
    EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
  }
}

// The play-time tip outlives scenes and lies over the level: the back key closes the tip
// and is not a pause of the level under it as well.
TEST_F(HudTest, TheBackKeyClosesThePlayTimeTipOverTheLevelAndOnlyThat) {
  engine_.LoadSceneNow(kIdentitySceneName);
  engine_.Step();
  TimerManager* timers = TimerManager::Instance.get();
  ASSERT_NE(timers, nullptr);
  Gameplay& g = StartLevel({});
  timers->TimeTip->SetActive(true);
  engine_.input().QueueKeyDown(engine::Key::Escape);
  Frames(1);
  engine_.input().QueueKeyUp(engine::Key::Escape);
  Frames(3);
  EXPECT_FALSE(timers->TimeTip->activeSelf());
  EXPECT_FALSE(hud().pauseMenu->activeSelf());
  EXPECT_FALSE(g.IsPaused());
  engine_.input().QueueKeyDown(engine::Key::Escape);  // with the tip gone the key pauses again
  Frames(1);
  engine_.input().QueueKeyUp(engine::Key::Escape);
  Frames(3);
  EXPECT_TRUE(hud().pauseMenu->activeSelf());
}

TEST_F(HudTest, StarLossPlaysOnceAtEachThresholdInTheFrameTheClockCrossesIt) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  config.timeFor3Stars = 1;
  config.timeFor2Stars = 2;
  Gameplay& g = StartLevel(config);
  engine::ui::Animator& stars = *hud().starsAnimator;
  // Frame k of play ends with the clock at k / 8 s: 8 reaches t3, 16 reaches t2.
  int thirdLostAt = -1, secondLostAt = -1;
  for (int frame = 1; frame <= 24; ++frame) {
    const int errorsBefore = hud().error_->playCount();
    Frames(1);
    const int errors = hud().error_->playCount() - errorsBefore;
    ASSERT_LE(errors, 1) << frame;
    if (errors == 0) continue;
    // Played in this very frame: the state is at its start.
    EXPECT_FLOAT_EQ(stars.normalizedTime(), 0.0f) << frame;
    if (stars.IsInState("Base Layer.NoThirdStar")) thirdLostAt = frame;
    if (stars.IsInState("Base Layer.NoSecondStar")) secondLostAt = frame;
  }
  EXPECT_EQ(thirdLostAt, 8);
  EXPECT_EQ(secondLostAt, 16);
  EXPECT_EQ(hud().error_->playCount(), 2);
  EXPECT_EQ(hud().currentlyStars, 1);
  EXPECT_FLOAT_EQ(hud().star3->fillAmount(), 0.125f);  // last set at 0.875 s
  EXPECT_FLOAT_EQ(hud().star2->fillAmount(), 0.125f);  // last set at 1.875 s
  EXPECT_FALSE(g.IsPaused());
}

TEST_F(HudTest, PauseButtonAndEscapeOpenAndCloseThePauseMenuBehindAFade) {
  Gameplay& g = StartLevel({});
  engine::LogCapture log;
  ASSERT_TRUE(Press("Canvas/Hud/Pause"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "打开暂停界面========================"));
  Frames(1);  // fading out
  EXPECT_FALSE(hud().pauseMenu->activeSelf());
  EXPECT_FALSE(g.IsPaused());
  Frames(1);
  EXPECT_TRUE(hud().pauseMenu->activeSelf());
  EXPECT_TRUE(g.IsPaused());
  EXPECT_EQ(hud().birdButton->Current().name, "birds_appear");
  ASSERT_EQ(hud().birdButton->Queued().size(), 1u);
  EXPECT_EQ(hud().birdButton->Queued()[0], "birds_idle");
  const float clock = g.GetTimer();
  Frames(4);
  EXPECT_FLOAT_EQ(g.GetTimer(), clock);  // the star clock stands still

  engine_.input().QueueKeyDown(engine::Key::Escape);
  Frames(1);
  engine_.input().QueueKeyUp(engine::Key::Escape);
  Frames(2);
  EXPECT_FALSE(hud().pauseMenu->activeSelf());
  EXPECT_FALSE(g.IsPaused());

  engine_.input().QueueKeyDown(engine::Key::Escape);
  Frames(1);
  engine_.input().QueueKeyUp(engine::Key::Escape);
  Frames(2);
  EXPECT_TRUE(hud().pauseMenu->activeSelf());
  ASSERT_TRUE(Press("Canvas/Hud/PauseMenu/Resume"));
  Frames(3);
  EXPECT_FALSE(hud().pauseMenu->activeSelf());
  EXPECT_FALSE(g.IsPaused());
}

TEST_F(HudTest, PauseMenuExitsLeaveForTheirPanels) {
  struct Case {
    const char* button;
    RestartType type;
  };
  const Case cases[] = {{"Canvas/Hud/PauseMenu/MyBirds", RT_Skins},
                        {"Canvas/Hud/PauseMenu/Levels", RT_Levels},
                        {"Canvas/Hud/PauseMenu/Home", RT_None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Gameplay& g = StartLevel({});
    InFrame([&] { hud().Pause(); });
    Frames(3);
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(g.GetRestartType(), c.type);
    // The scene fades out and loads again, entered the way the button asked.
    const engine::Ref<Gameplay> before = &g;
    for (int i = 0; i < 6 && before; ++i) Frames(1);
    ASSERT_FALSE(before);
    Frames(1);  // the new scene starts
    ASSERT_NE(Gameplay::Instance(), nullptr);
    EXPECT_EQ(Gameplay::Instance()->GetRestartType(), c.type);
  }
}

TEST_F(HudTest, PowerupBarShowsOnlyWhileAnEffectRuns) {
  Gameplay& g = StartLevel({});
  Frames(1);
  EXPECT_FALSE(hud().powerupBar->activeSelf());
  g.StartFire();
  Frames(1);
  EXPECT_TRUE(hud().powerupBar->activeSelf());
  EXPECT_FLOAT_EQ(hud().fire->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(hud().ice->fillAmount(), 0.0f);
  g.FinishFire();
  Frames(1);
  EXPECT_FALSE(hud().powerupBar->activeSelf());
}

}  // namespace
