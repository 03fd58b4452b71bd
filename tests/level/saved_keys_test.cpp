/*
 * Checks which values the game keeps in its settings store and when they reach the disk. The tests
 * drive the level scene through the shared fixture and the game's singletons: one reads the values
 * shown with nothing saved, one asks after each step whether changes are still unwritten, and one
 * counts the writes and syncs each action makes. The middle test opens a store on a file for its
 * own block; the others keep to the fixture's.
 */
#include "level_run_fixture.h"

#include "frame/dialogs.h"
#include "frame/game_settings.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "menus/skin_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using ST = Seed::SeedType;

class SavedKeys : public LevelRunTest {};

TEST_F(SavedKeys, AFreshInstallationStartsAtTheBeginning) {
  Gameplay& g = EnterScene();
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), 0);
  EXPECT_EQ(g.GetLevelNumber(), 0);
  EXPECT_EQ(g.GetLastLevelUnlocked(), 0);
  for (int32_t l = 0; l < Gameplay::levelsCount; ++l) ASSERT_EQ(g.GetStarsOnLevel(l), 0) << l;
  // Both start at -1, which the checks below reject, so a read that stores nothing cannot pass for
  // 0.
  float shots = -1, music = -1;
  ASSERT_TRUE(engine::AudioSystem::Current()->mixer().GetFloat("ShotsVolume", shots));
  ASSERT_TRUE(engine::AudioSystem::Current()->mixer().GetFloat("MusicVolume", music));
  EXPECT_EQ(shots, 0.0f);
  EXPECT_EQ(music, 0.0f);

  SkinManager& skins = *SkinManager::GetInstance();
  EXPECT_EQ(skins.GetCurrentSkin(), 0);
  std::set<int32_t> unlocked;
  for (int32_t id = 0; id < SkinManager::skinsCount; ++id) {
    if (skins.IsSkinUnlocked(id)) unlocked.insert(id);
  }
  EXPECT_EQ(unlocked, (std::set<int32_t>{0, 18}));
  EXPECT_EQ(skins.GetVideosLeftForVideoSkin(SkinManager::skinFor1Video), 1);
  EXPECT_EQ(skins.GetVideosLeftForVideoSkin(SkinManager::skinFor3Video), 3);
  EXPECT_EQ(skins.GetVideosLeftForVideoSkin(SkinManager::skinFor3_1Video), 3);
  EXPECT_EQ(skins.GetVideosLeftForVideoSkin(SkinManager::skinFor5Video), 5);

  // The bird flies in wearing the first skin.
  g.Play();
  // One second of game time, 8 x 0.125 s.
  Frames(8);
  EXPECT_EQ(Hen::Instance()->body->skeleton().SkinName(), "pigeon");
}

TEST_F(SavedKeys, OnlyTheListedWritersReachTheDisk) {
  // mkdtemp fills in the X's in place, so the string must be writable, and it holds the real
  // directory name only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-keys-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  {
    // Lives in an inner block so that it is gone before the directory is removed.
    engine::ScopedPrefs file(engine::SettingsStore::Open(dir / "prefs.db"));
    auto unsaved = [&] { return file.Store().HasUnsavedChanges(); };

    // The scene start selects the level (written) and then marks the update notice (not).
    TestRingConfig config;
    config.seeds = {{ST::Good, {0, 0}}};
    Gameplay& g = StartLevel(config);
    EXPECT_TRUE(saved::Has(saved::update04Shown));
    EXPECT_TRUE(unsaved());
    // Whatever this call stores goes out with the write below, so the later checks begin with
    // nothing pending.
    SkinManager::GetInstance()->CanBuyNewBird();
    ASSERT_TRUE(saved::WriteToDisk());

    // A win stores stars and unlocks the next level at once.
    Peck();
    Frames(12);
    ASSERT_TRUE(g.finalScreen->gameObject()->activeSelf());
    EXPECT_EQ(saved::Get(saved::lastLevelUnlocked), 1);
    EXPECT_FALSE(unsaved());

    MainManager::GetInstance()->CoinsEarned(5);
    EXPECT_FALSE(unsaved());
    EXPECT_EQ(saved::Get(saved::coins), 5);

    // The new-bird alert's memory waits for the next write.
    MainManager::GetInstance()->CoinsEarned(1000);
    // The coins alone leave nothing unsaved, as the 5 above showed, so the pending change comes
    // from this call.
    EXPECT_TRUE(SkinManager::GetInstance()->CanBuyNewBird());
    EXPECT_TRUE(unsaved());
  }
  // With an error code, a failed clean-up does not throw and so does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Answers every question with its action at once.
struct TakesTheAction : Dialogs {
  // The action runs before Show returns, so the caller's work is finished by then; a request
  // without an action is ignored.
  void Show(Request request) override {
    if (request.onAction) request.onAction();
  }
  bool IsShowing() const override { return false; }
};

// Every write survives a kill; only the moments a player would hate to lose also sync the
// disk (one sync each), so a power cut costs at most the level being played.
TEST_F(SavedKeys, OnlyTheMomentsAPlayerWouldHateToLoseSyncTheDisk) {
  engine::SettingsStore& store = prefs_.Store();
  struct Moment {
    const char* what;
    std::function<void()> act;
    bool syncs;
    int commits = 0;  // the writes it makes, when it matters (0: any)
  };
  TestRingConfig one;
  one.seeds = {{ST::Good, {0, 0}}};
  // The bad seed is the one pecked, and five good seeds are too many for a revive offer, so the
  // failure leads straight to the end screen.
  TestRingConfig bad;
  bad.seeds = {{ST::Bad, {0, 0}},    {ST::Good, {90, 0}}, {ST::Good, {180, 0}},
               {ST::Good, {270, 0}}, {ST::Good, {45, 0}}, {ST::Good, {135, 0}}};
  // Looked up at each use: no scene is loaded yet, and every StartLevel loads it anew.
  auto settings = [&] { return engine_.FindByPath("Canvas/Settings")->GetComponent<GameSettings>(); };
  // The order matters, as all the moments share one store and one game: the win needs the level
  // started by the first entry.
  const std::vector<Moment> moments = {
      {"a level starts (its number is written)", [&] { StartLevel(one); }, false},
      {"worms' coins during the level", [&] { MainManager::GetInstance()->CoinsEarned(5); }, false},
      {"a level won",
       [&] {
         Peck();
         Frames(12);
         // A failed assertion leaves only this lambda; the loop below still makes its checks.
         ASSERT_TRUE(Gameplay::Instance()->finalScreen->gameObject()->activeSelf());
       },
       true, 1},
      {"a sound toggled", [&] { settings()->SoundsClicked(); }, false},
      {"a bird worn", [&] { SkinManager::GetInstance()->SetCurrentSkin(18); }, false},
      {"a bird bought",
       [&] {
         // Earning coins writes without a sync, so the one sync expected here is the purchase's.
         MainManager::GetInstance()->CoinsEarned(100000);
         ASSERT_TRUE(SkinManager::GetInstance()->BuySkin(1));
       },
       true},
      {"a bird unlocked by videos", [&] { SkinManager::GetInstance()->UnlockSkin(2); }, true},
      {"a level lost",
       [&] {
         StartLevel(bad);
         Peck();
         Frames(16);
         ASSERT_TRUE(Gameplay::Instance()->finalScreen->gameObject()->activeSelf());
         ASSERT_TRUE(Gameplay::Instance()->finalScreen->isFailScreen);
       },
       true},
      {"the progress reset (its question answered yes)",
       [&] {
         TakesTheAction yes;
         Dialogs* before = Dialogs::Current();
         Dialogs::Install(&yes);
         settings()->ResetProgress();
         Dialogs::Install(before);
       },
       true},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    // The store's counters run on across the moments, so each is judged by the difference.
    const uint64_t saves = store.SavedTransactions(), syncs = store.Syncs();
    m.act();
    EXPECT_GT(store.SavedTransactions(), saves) << "every one of these writes to the disk";
    if (m.commits > 0) {
      EXPECT_EQ(store.SavedTransactions() - saves, static_cast<uint64_t>(m.commits));
    }
    EXPECT_EQ(store.Syncs() - syncs, m.syncs ? 1u : 0u);
    // A sync also covers the earlier writes: the win leaves nothing unsynced, not even the coins
    // before it. A write made after the sync would fail this.
    EXPECT_EQ(store.HasUnsyncedSaves(), !m.syncs);
  }
}

}  // namespace
