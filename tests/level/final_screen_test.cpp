#include "level/final_screen.h"

#include "level_run_fixture.h"
#include "tests/support/data_folder.h"

#include "engine/present/picture_renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "frame/saved_state.h"
#include "level/game_passed.h"
#include "menus/lang_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// With a data folder and a camera renderer, so a share saves its photo as in the game.
class EndScreen : protected test_support::DataFolder, public LevelRunTest {
 protected:
  // DataFolder is the first base, so it is complete before LevelRunTest is built; pictures_ comes
  // last because it needs engine_ from a base.
  EndScreen() : LevelRunTest(WithData()), pictures_(engine_) {}
  FinalScreen& screen() { return *Gameplay::Instance()->finalScreen; }

  // Opens the end screen of level `index` as the level run does, with `unlocked` as the
  // furthest level the player may play.
  FinalScreen& Open(int32_t index, int32_t unlocked, bool isFail, int32_t starsBefore, int32_t starsNow) {
    Gameplay& g = EnterScene();
    g.SetLevelNumber(index);
    g.UnlockLevel(unlocked);
    InFrame([&] {
      g.finalScreen->gameObject()->SetActive(true);
      g.finalScreen->Init(isFail, starsBefore, starsNow);
    });
    return screen();
  }
  // A missing object counts as hidden, and so does an active one under an inactive parent.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  static bool Shown(const engine::Ref<engine::ui::Text>& t) {
    return t && t->gameObject()->activeInHierarchy();
  }

  engine::PictureRenderer pictures_;
};

TEST_F(EndScreen, ShowsTheButtonsOfAWinByStarsAndOfAFailure) {
  struct Case {
    const char* what;
    bool isFail;
    int32_t index, unlocked, stars;
    bool retryWin, skip;
  };
  // Skip needs a failure, a next level that is still locked, and a next level to go to: index 258
  // with 258 unlocked offers it, while 259 is the last and does not. Retry after a win goes away
  // at three stars.
  const Case cases[] = {
      {"win, 1 star", false, 4, 5, 1, true, false},
      {"win, 2 stars", false, 4, 5, 2, true, false},
      {"win, 3 stars", false, 4, 5, 3, false, false},
      {"failure, next level locked", true, 4, 4, 0, false, true},
      {"failure, next level open", true, 4, 5, 2, false, false},
      {"failure on the last level", true, 259, 259, 0, false, false},
      {"failure on the one before", true, 258, 258, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::DeleteAll();  // unlocking only moves forward
    // A failure passes the same count as old and new stars, so it earns nothing; a win starts from
    // 0.
    FinalScreen& s = Open(c.index, c.unlocked, c.isFail, c.isFail ? c.stars : 0, c.stars);
    Frames(1);  // the skip rule is applied every frame
    EXPECT_EQ(s.isFailScreen, c.isFail);
    for (const bool shown :
         {Shown(s.levelFailed), Shown(s.failed), Shown(s.restartButtonFail), Shown(s.backLoser)})
      EXPECT_EQ(shown, c.isFail);
    for (const bool shown :
         {Shown(s.levelCompleted), Shown(s.completed), Shown(s.continueButton), Shown(s.backWinner)})
      EXPECT_EQ(shown, !c.isFail);
    EXPECT_EQ(Shown(s.restartButtonWin), c.retryWin);
    EXPECT_EQ(Shown(s.skipButton), c.skip);
    EXPECT_EQ(Shown(s.shareButton), !c.isFail) << "a won level can be shared";
    // Comparing four letters accepts any animation of the family, whatever follows "fail" or
    // "danc".
    EXPECT_EQ(s.bird->Current().name.substr(0, 4), c.isFail ? "fail" : "danc");
    EXPECT_TRUE(s.bird->Current().loop);
  }
}

TEST_F(EndScreen, TitleIsTheTranslatedLevelWordAndTheLevelAsThePlayerCountsIt) {
  // The word table has to be loaded before Init builds the title. Index 6 reads as level 7, and
  // the reset at the end keeps the translation out of later tests.
  LangMgr::Instance().init();
  FinalScreen& s = Open(6, 7, false, 0, 1);
  EXPECT_EQ(s.levelCompleted->text, "关卡7");
  FinalScreen& f = Open(6, 7, true, 0, 0);
  EXPECT_EQ(f.levelFailed->text, "关卡7");
  LangMgr::ResetForTests();
}

TEST_F(EndScreen, NewStarsLightUpAfterAHalfSecondAndThenSixTenthsApart) {
  // Frames of 1/512 s, exact in binary, so each wait ends within one frame of its time.
  constexpr double kStep = 1.0 / 512;
  engine_.SetFixedDeltaTime(kStep);
  FinalScreen& s = Open(11, 12, false, 0, 2);
  for (const auto& star : s.stars) EXPECT_EQ(star->Current().name, "black");
  // -1 means not lit yet, so the loop records just the first frame in which a star appears.
  double litAt[3] = {-1, -1, -1};
  // 1200 frames are about 2.34 s. A third star would be due near 0.5025 + 2 * 0.6 = 1.70 s, so its
  // absence is not a matter of stopping too early.
  for (int frame = 1; frame <= 1200; ++frame) {
    Frames(1);
    for (size_t i = 0; i < 3; ++i) {
      if (litAt[i] < 0 && s.stars[i]->Current().name == "appear") litAt[i] = frame * kStep;
    }
  }
  // 0.5025 s is 257.28 frames, so the first star may light in frame 258 or 259.
  EXPECT_GE(litAt[0], 0.5025);
  EXPECT_LT(litAt[0], 0.5025 + 2 * kStep);
  EXPECT_GE(litAt[1] - litAt[0], 0.6);
  EXPECT_LT(litAt[1] - litAt[0], 0.6 + 3 * kStep);
  EXPECT_EQ(litAt[2], -1);  // the third was not earned
  EXPECT_EQ(s.glows[1]->Current().name, "appear");
  EXPECT_EQ(s.blink->playCount(), 2);
  // After the show on a level above index 10, the first rating prompt counts as asked.
  EXPECT_EQ(saved::Get(saved::rate12Shown), 1);
  EXPECT_FALSE(saved::Has(saved::rate32Shown));
}

TEST_F(EndScreen, RatingFlagsAreRememberedOneAtATimeByLevel) {
  struct Case {
    int32_t index;
    bool rate12Before;
    bool rate12, rate32;
  };
  // The first flag needs an index above 10 and the second one above 30, but a show sets one flag
  // at most: index 31 sets rate12 on a fresh save and reaches rate32 only when rate12 was there
  // before.
  const Case cases[] = {{10, false, false, false},
                        {11, false, true, false},
                        {31, false, true, false},
                        {31, true, true, true},
                        {30, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    engine::Prefs::DeleteAll();
    if (c.rate12Before) saved::Set(saved::rate12Shown, 1);
    Open(c.index, c.index + 1, false, 2, 3);
    // Going from 2 to 3 stars leaves one star to light; 1.5 s covers its half-second wait and the
    // saving that follows.
    Frames(12);
    EXPECT_EQ(saved::Has(saved::rate12Shown), c.rate12);
    EXPECT_EQ(saved::Has(saved::rate32Shown), c.rate32);
  }
}

TEST_F(EndScreen, ReplayWithoutMoreStarsShowsTheOldOnesAndNoShow) {
  FinalScreen& s = Open(3, 4, false, 3, 3);
  // 2.5 s is longer than a show of three new stars would take, so a late start would be noticed
  // too.
  Frames(20);
  for (const auto& star : s.stars) EXPECT_EQ(star->Current().name, "white");
  EXPECT_EQ(s.blink->playCount(), 0);
}

TEST_F(EndScreen, SharingPaysTenCoinsOnlyOnce) {
  FinalScreen& s = Open(2, 3, false, 0, 1);
  EXPECT_EQ(s.shareAnimation->Current().name, "share_btn_appear");
  // Asserted, because the next line reads the first queued entry.
  ASSERT_EQ(s.shareAnimation->Queued().size(), 1u);
  EXPECT_EQ(s.shareAnimation->Queued()[0], "share_btn");
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  InFrame([&] { s.ShareTapped(); });
  Frames(4);
  InFrame([&] { s.ShareTapped(); });  // during the wait
  // Half a second after the first tap nothing is paid. At one second the two taps together have
  // brought 10 coins, not 20.
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins);
  Frames(4);
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins + 10);
  EXPECT_EQ(saved::Get(saved::sharingGifted), 1);
  EXPECT_EQ(s.shareAnimation->Current().name, "share_btn_idle");
  // This tap comes after the gift was saved; 1.5 s is longer than the first payment took, so a
  // second one would show.
  InFrame([&] { s.ShareTapped(); });
  Frames(12);
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins + 10);
  EXPECT_EQ(Gameplay::Instance()->photoLab->levelCompleted->text, "LEVEL: 3");

  // Once given, a later win shows no call-out for it.
  FinalScreen& again = Open(2, 3, false, 0, 1);
  EXPECT_TRUE(again.shareAnimation->Queued().empty());
}

TEST_F(EndScreen, TheShareRewardAndItsFlagReachTheDiskInOneWrite) {
  FinalScreen& s = Open(2, 3, false, 0, 1);
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  // A store on a file from here on; a second store reads the file after every write, as the
  // game would find it after a kill at that moment.
  const auto file = data_ / "kill-at-write.sqlite";
  engine::ScopedPrefs disk(engine::SettingsStore::Open(file));
  uint64_t writes = 0;
  InFrame([&] { s.ShareTapped(); });
  for (int frame = 0; frame < 24; ++frame) {
    Frames(1);
    if (disk.Store().SavedTransactions() == writes) continue;
    writes = disk.Store().SavedTransactions();
    const auto onDisk = engine::SettingsStore::Open(file);
    EXPECT_EQ(onDisk->HasKey(saved::sharingGifted.name), onDisk->GetInt(saved::coins.name) == coins + 10)
        << "after write " << writes << ": the coins without the flag are paid again at the next start";
  }
  EXPECT_EQ(writes, 1u) << "the reward and its flag go to disk together, in one write";
  const auto onDisk = engine::SettingsStore::Open(file);
  EXPECT_EQ(onDisk->GetInt(saved::sharingGifted.name), 1);
  EXPECT_EQ(onDisk->GetInt(saved::coins.name), coins + 10);
}

// The store's kill test, on the share reward: the game runs in a child process that is killed
// with SIGKILL at a random moment of the reward; the file it leaves holds both the coins and the
// flag or neither. (Only the main thread runs in this test, so the child may go on running the game.)
TEST_F(EndScreen, AShareRewardKilledAtAnyMomentLeavesTheCoinsAndTheFlagTogether) {
  FinalScreen& s = Open(2, 3, false, 0, 1);
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  std::mt19937 rng(20240611);
  int rewarded = 0;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const auto file = data_ / ("kill-" + std::to_string(round) + ".sqlite");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      engine::ScopedPrefs disk(engine::SettingsStore::Open(file));
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
      InFrame([&] { s.ShareTapped(); });
      Frames(24);  // the reward is paid after 1 s, 8 frames
      ::_exit(0);  // not killed in time: what it leaves counts as well
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // Over the rounds the kill falls before, during and after the reward's write.
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 150000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child failed before the share, status " << status;

    const auto onDisk = engine::SettingsStore::Open(file);
    const bool flag = onDisk->HasKey(saved::sharingGifted.name);
    const bool paid = onDisk->GetInt(saved::coins.name) == coins + 10;
    EXPECT_EQ(flag, paid) << (paid ? "the coins reached the disk without the flag: paid again next start"
                                   : "the flag reached the disk without the coins");
    rewarded += paid ? 1 : 0;
  }
  std::printf("share reward on disk after %d of %d kills\n", rewarded, kRounds);
}

TEST_F(EndScreen, FailedSkipVideoHidesTheSkipButtonAndKeepsTheScreen) {
  FinalScreen& s = Open(5, 5, true, 0, 0);
  Frames(1);
  ASSERT_TRUE(Shown(s.skipButton));
  InFrame([&] { s.VideoSkipCallback(false); });
  // The skip rule runs in each of these frames and the next level is still locked, so the button
  // stays hidden only if the failed video is remembered.
  Frames(5);
  EXPECT_FALSE(Shown(s.skipButton));
  EXPECT_TRUE(s.gameObject()->activeSelf());
  EXPECT_EQ(Gameplay::Instance()->GetLastLevelUnlocked(), 5);
}

TEST_F(EndScreen, SuccessfulSkipVideoUnlocksAndPlaysTheNextLevel) {
  FinalScreen& s = Open(5, 5, true, 0, 0);
  // The callback moves both the unlocked level and the level to play from 5 to 6, then asks for a
  // restart straight into play.
  InFrame([&] { s.VideoSkipCallback(true); });
  Gameplay& g = *Gameplay::Instance();
  EXPECT_EQ(g.GetLastLevelUnlocked(), 6);
  EXPECT_EQ(g.GetLevelNumber(), 6);
  EXPECT_EQ(g.GetRestartType(), RT_Gameplay);
}

TEST_F(EndScreen, ContinueAfterTheLastLevelOpensTheAllLevelsPassedScreen) {
  struct Case {
    int32_t index;
    bool passedScreen;
  };
  // Index 259 must come last: the checks after the loop click a button on the screen that this
  // case leaves open.
  for (const Case c : {Case{258, false}, Case{259, true}}) {
    SCOPED_TRACE(c.index);
    FinalScreen& s = Open(c.index, c.index + 1, false, 0, 3);
    Gameplay& g = *Gameplay::Instance();
    ASSERT_TRUE(
        engine::ui::PointerDispatcher::Click(engine_.FindByPath("Canvas/FinalScreen/Buttons/Continue")));
    // Both cases expect 259, since 258 moves on by one and 259 stays; the restart type tells them
    // apart.
    EXPECT_EQ(g.GetLevelNumber(), c.passedScreen ? 259 : c.index + 1);
    EXPECT_EQ(g.GetRestartType(), c.passedScreen ? RT_None : RT_Gameplay);
    if (!c.passedScreen) continue;  // the scene reloads to play the next level
    Frames(3);
    EXPECT_TRUE(g.gamePassedScreen->gameObject()->activeSelf());
    EXPECT_FALSE(s.gameObject()->activeSelf());
  }
  // Its one button goes back to the start screen.
  ASSERT_TRUE(engine::ui::PointerDispatcher::Click(engine_.FindByPath("Canvas/GamePassed/MainMenu")));
  EXPECT_EQ(Gameplay::Instance()->GetRestartType(), RT_None);
  EXPECT_EQ(Gameplay::Instance()->gamePassedScreen->click->playCount(), 1);
}

TEST_F(EndScreen, ButtonsAndTheBackKeyLeaveForTheirPanels) {
  struct Case {
    const char* button;  // none: the back key
    RestartType type;
  };
  const Case cases[] = {{"Canvas/FinalScreen/Buttons/RestartWin", RT_Gameplay},
                        {"Canvas/FinalScreen/Buttons/Menu", RT_Levels},
                        {"Canvas/FinalScreen/Buttons/Skins", RT_Skins},
                        {nullptr, RT_Levels}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "back key");
    // Opened anew for each case, because the previous button has already asked to leave the scene.
    Open(8, 9, false, 0, 1);
    if (c.button) {
      ASSERT_TRUE(engine::ui::PointerDispatcher::Click(engine_.FindByPath(c.button)));
    } else {
      // Queued input takes effect in the next frame. The key is released afterwards so that it
      // does not stay down for later frames.
      engine_.input().QueueKeyDown(engine::Key::Escape);
      Frames(1);
      engine_.input().QueueKeyUp(engine::Key::Escape);
    }
    EXPECT_EQ(Gameplay::Instance()->GetRestartType(), c.type);
    EXPECT_EQ(Gameplay::Instance()->GetLevelNumber(), 8);
  }
}

}  // namespace
