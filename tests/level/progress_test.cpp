/*
 * Checks how progress is stored, read back and turned into what the player sees on entering the
 * scene: stars, unlocked levels, the opening panel, sound volumes and the shared photo. Most tests
 * write preferences first and then call EnterScene, because the scene takes up the saved values as
 * it starts. Levels are counted from 0 to 259, and the stars record is a string with one digit for
 * each level. Panel changes and restarts go through a fade, so those tests count frames and look
 * at the state between them.
 */
#include "level_run_fixture.h"

#include "frame/main_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LevelProgress : public LevelRunTest {};

// Digit i of the record holds the stars of level i, and levels beyond its end read as 0. Saving 2
// stars on level 5 pads the old "31" to "310002" and then with 254 zeros, 260 digits in all.
TEST_F(LevelProgress, SaveStarsStoresOnlyImprovementsAsAllDigits) {
  engine::Prefs::SetString("stars", "31");  // an old, short record
  engine::Prefs::SetInt("lastLevelUnlocked", 5);
  Gameplay& g = EnterScene();
  EXPECT_EQ(g.GetStarsOnLevel(0), 3);
  EXPECT_EQ(g.GetStarsOnLevel(1), 1);
  EXPECT_EQ(g.GetStarsOnLevel(2), 0);
  // The saves below go to whichever level is selected, so digit 5 is the one that must change.
  ASSERT_EQ(g.GetLevelNumber(), 5);

  g.SaveStars(2);
  std::string stored = engine::Prefs::GetString("stars");
  ASSERT_EQ(stored.size(), 260u);
  EXPECT_EQ(stored, "310002" + std::string(254, '0'));
  g.SaveStars(1);  // worse: nothing stored
  EXPECT_EQ(engine::Prefs::GetString("stars"), stored);
  g.SaveStars(3);
  EXPECT_EQ(engine::Prefs::GetString("stars"), "310003" + std::string(254, '0'));
}

// Each character is judged by itself: 'x', '-' and the out of range '9' read as 0, while the 3
// before them and the 2 after them still count. Indexes just outside 0 to 259 also give 0.
TEST_F(LevelProgress, BadStoredStarsReadAsNoStars) {
  engine::Prefs::SetString("stars", "3x9-2");
  Gameplay& g = EnterScene();
  EXPECT_EQ(g.GetStarsOnLevel(0), 3);
  EXPECT_EQ(g.GetStarsOnLevel(1), 0);
  EXPECT_EQ(g.GetStarsOnLevel(2), 0);
  EXPECT_EQ(g.GetStarsOnLevel(4), 2);
  EXPECT_EQ(g.GetStarsOnLevel(-1), 0);
  EXPECT_EQ(g.GetStarsOnLevel(260), 0);
}

TEST_F(LevelProgress, UnlockLevelOnlyMovesForward) {
  Gameplay& g = EnterScene();
  g.UnlockLevel(4);
  EXPECT_EQ(g.GetLastLevelUnlocked(), 4);
  EXPECT_EQ(engine::Prefs::GetInt("lastLevelUnlocked"), 4);
  // A lower level must change neither the value in memory nor the stored one.
  g.UnlockLevel(2);
  EXPECT_EQ(g.GetLastLevelUnlocked(), 4);
  EXPECT_EQ(engine::Prefs::GetInt("lastLevelUnlocked"), 4);
}

TEST_F(LevelProgress, AfterTheLastLevelTheNextEntrySelectsLevel259) {
  Gameplay& g = EnterScene();
  g.SetLevelNumber(259);
  // Winning level 259 stores 260, one past the last index, so the next entry has to bring the
  // selection back to 259.
  g.UnlockLevel(260);
  EXPECT_EQ(engine::Prefs::GetInt("lastLevelUnlocked"), 260);
  Gameplay& again = EnterScene();
  EXPECT_EQ(again.GetLevelNumber(), 259);
  EXPECT_EQ(engine::Prefs::GetInt("currentLevelNumber"), 259);
}

TEST_F(LevelProgress, SceneEntryOpensThePanelForTheRestartTypeOnce) {
  struct Case {
    RestartType type;
    const char* panel;
    bool playing;
  };
  const Case cases[] = {{RT_None, "StartScreen", false},
                        {RT_Skins, "Skins", false},
                        {RT_Levels, "Levels", false},
                        {RT_Gameplay, "Hud", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EnterScene();
    // Two different levels are stored so that the check below can tell the chosen one, 2, from the
    // furthest unlocked, 7.
    engine::Prefs::SetInt("currentLevelNumber", 2);
    engine::Prefs::SetInt("lastLevelUnlocked", 7);
    MainManager::GetInstance()->Restart(c.type);
    engine_.Step();
    ASSERT_EQ(engine_.activeSceneName(), "Scene1");
    Gameplay* g = Gameplay::Instance();
    // Has to happen between the step that loads the scene and the one that starts it, or the
    // RT_Gameplay case would start from the scene's own level names.
    g->levels.assign(Gameplay::levelsCount, "TestRing");
    engine_.Step();
    EXPECT_TRUE(engine_.FindByPath(std::string("Canvas/") + c.panel)->activeSelf());
    // Only playing keeps the chosen level; any other entry selects the furthest unlocked.
    EXPECT_EQ(g->GetLevelNumber(), c.playing ? 2 : 7);
    EXPECT_EQ(g->GetCurrentLevel() != nullptr, c.playing);
    EXPECT_EQ(g->GetRestartType(), c.type);
    // The new scene has taken the type over: Gameplay keeps it while MainManager is back to
    // RT_None, so a later entry does not repeat it.
    EXPECT_EQ(MainManager::GetInstance()->GetCurrentRestartType(), RT_None);
  }
}

TEST_F(LevelProgress, UpdateNoticeShowsOnceForAnOlderPlayer) {
  // A stars record without the update04Shown key is what marks an older player here. The first
  // entry sets the key, so the second goes to the start screen.
  engine::Prefs::SetString("stars", "3");
  EnterScene();
  EXPECT_TRUE(engine_.FindByPath("Canvas/Update")->activeSelf());
  EXPECT_FALSE(engine_.FindByPath("Canvas/StartScreen")->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("update04Shown"), 1);
  EnterScene();
  EXPECT_FALSE(engine_.FindByPath("Canvas/Update")->activeSelf());
  EXPECT_TRUE(engine_.FindByPath("Canvas/StartScreen")->activeSelf());
}

TEST_F(LevelProgress, PanelsSwapBehindTheFade) {
  Gameplay& g = EnterScene();
  engine_.RunFrames(3);  // the scene's own fade in is over
  ASSERT_FALSE(g.fade->gameObject()->activeSelf());
  engine::GameObject* start = engine_.FindByPath("Canvas/StartScreen");
  engine::GameObject* settings = engine_.FindByPath("Canvas/Settings");
  // Alpha goes 0.5, then 1.0 with the old panel still active. The panels swap on the next frame,
  // when alpha is already falling through 0.5, and two frames later the fade object is off.
  InFrame([&] { g.OpenSettings(); });
  EXPECT_FLOAT_EQ(g.fade->color.a, 0.5f);
  engine_.Step();
  EXPECT_FLOAT_EQ(g.fade->color.a, 1.0f);
  EXPECT_TRUE(start->activeSelf());
  engine_.Step();
  EXPECT_FALSE(start->activeSelf());
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_FLOAT_EQ(g.fade->color.a, 0.5f);
  engine_.RunFrames(2);
  EXPECT_FALSE(g.fade->gameObject()->activeSelf());
}

TEST_F(LevelProgress, RestartFadesOutThenLeavesWithTheValue) {
  Gameplay& g = EnterScene();
  engine_.RunFrames(3);  // the scene's own fade in is over
  // The reference turns false once the object is destroyed, which shows when the old scene has
  // gone. After that g dangles and only next may be used.
  engine::Ref<Gameplay> old = &g;
  InFrame([&] { g.Restart(RT_Levels); });
  EXPECT_FLOAT_EQ(g.fade->color.a, 0.5f);
  engine_.Step();
  EXPECT_TRUE(old);
  EXPECT_FLOAT_EQ(g.fade->color.a, 1.0f);
  engine_.Step();  // the action runs and the scene loads at the end of this frame
  ASSERT_FALSE(old);
  Gameplay* next = Gameplay::Instance();
  ASSERT_NE(next, nullptr);
  next->levels.assign(Gameplay::levelsCount, "TestRing");
  engine_.Step();
  EXPECT_EQ(next->GetRestartType(), RT_Levels);
}

TEST_F(LevelProgress, SharePhotoNamesTheLevelAsThePlayerSeesIt) {
  engine::Prefs::SetInt("lastLevelUnlocked", 2);
  // The selected level is 2, whose digit is 2, so two of the three stars are lit; the title counts
  // from one and says 3.
  engine::Prefs::SetString("stars", "012");
  Gameplay& g = EnterScene();
  g.SharePhoto();
  EXPECT_TRUE(g.photoLab->gameObject()->activeSelf());
  EXPECT_EQ(g.photoLab->levelCompleted->text, "LEVEL: 3");
  const std::vector<std::string> lit = {"white", "white", "black"};
  for (size_t i = 0; i < lit.size(); ++i)
    EXPECT_EQ(g.photoLab->starSkeletons.at(i)->Current().name, lit[i]) << "star " << i;
}

TEST_F(LevelProgress, LevelTemplatesAreAskedWithoutStartingThem) {
  Gameplay& g = EnterScene();
  TestRing::config.fruitType = Level::FruitType::Durian;
  // Asking for a level's fruit or fog must leave no sequence running, so the count is compared
  // before and after.
  const size_t live = engine_.liveSequenceCount();
  EXPECT_EQ(g.GetLevelFruitType(3), Level::FruitType::Durian);
  EXPECT_FALSE(g.DoesLevelHasFog(3));
  EXPECT_EQ(engine_.liveSequenceCount(), live);
  // A name with no template and an index past the list both fall back to Corn.
  g.levels[4] = "NoSuchLevel";
  EXPECT_EQ(g.GetLevelFruitType(4), Level::FruitType::Corn);
  EXPECT_EQ(g.GetLevelFruitType(999), Level::FruitType::Corn);
}

TEST_F(LevelProgress, MissingLevelTemplateKeepsThePlayerInTheMenus) {
  Gameplay& g = EnterScene();
  g.levels[0] = "NoSuchLevel";
  g.Play();
  // Enough frames for the fade to finish, so the start screen is seen to stay after the failed
  // attempt and not just before the swap.
  engine_.RunFrames(4);
  EXPECT_EQ(g.GetCurrentLevel(), nullptr);
  EXPECT_TRUE(g.IsPaused());
  EXPECT_TRUE(engine_.FindByPath("Canvas/StartScreen")->activeSelf());
}

TEST_F(LevelProgress, SoundSettingsSilenceOnlyAStoredZero) {
  struct Case {
    int stored;  // -1: no key
    float decibels;
  };
  for (const Case c : {Case{-1, 0.0f}, Case{1, 0.0f}, Case{0, -80.0f}}) {
    SCOPED_TRACE(c.stored);
    // Clears what the previous case stored, so that the -1 row really runs without the keys.
    engine::Prefs::DeleteAll();
    if (c.stored >= 0) {
      engine::Prefs::SetInt("shotsOn", c.stored);
      engine::Prefs::SetInt("musicOn", c.stored);
    }
    EnterScene();
    // Starts at 1, which is neither expected value, so a volume that was not filled in can't pass.
    float shots = 1, music = 1;
    ASSERT_TRUE(engine::AudioSystem::Current()->mixer().GetFloat("ShotsVolume", shots));
    ASSERT_TRUE(engine::AudioSystem::Current()->mixer().GetFloat("MusicVolume", music));
    EXPECT_EQ(shots, c.decibels);
    EXPECT_EQ(music, c.decibels);
  }
}

}  // namespace
