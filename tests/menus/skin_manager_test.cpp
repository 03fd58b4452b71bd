/*
 * Checks the rules for owning, wearing, buying and earning birds, and when each change reaches the
 * disk. The fixture opens a settings store on a real file, then starts an engine with the game
 * content and an empty scene, and the tests talk to the two managers directly. Most compare three
 * views of one change: the manager's memory, the saved values and the store's write state.
 * LoadFromSaves serves as a restart, since it makes the manager read the store again. Tests that
 * look at writes first call WriteToDisk, so that nothing from the setup is still pending.
 */
#include "menus/skin_manager.h"

#include "content/scenes/game_content.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/prefs.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace {

// A store on a real file in a fresh folder, so a test can tell what reached the disk.
class FileStore {
 public:
  FileStore() {
    // mkdtemp replaces the six X characters in this buffer and creates the folder, so the pattern
    // must be a writable string and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-skins-XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data())) dir_ = made;
    prefs_.emplace(engine::SettingsStore::Open(dir_ / "prefs.db"));
  }
  ~FileStore() {
    // The store has to be let go before its folder is deleted. The error_code form of remove_all
    // reports a failed deletion without throwing, which a destructor must not do.
    prefs_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Unsaved() { return prefs_->Store().HasUnsavedChanges(); }
  // A running count of the store's writes. Tests take it before and after a call, because the
  // setup has its own writes.
  uint64_t Writes() { return prefs_->Store().SavedTransactions(); }

 private:
  std::filesystem::path dir_;
  // Optional, so that it can be built after the folder name is known and dropped before the folder
  // is removed.
  std::optional<engine::ScopedPrefs> prefs_;
};

class Skins : public ::testing::Test {
 protected:
  Skins() : engine_(Options()) {
    RegisterGameContent(engine_);
    engine_.RegisterScene("Empty", 9, [] {});
    engine_.LoadSceneNow("Empty");
  }
  // Static because the constructor calls it to build the engine member, before the fixture is
  // complete.
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 0.1;
    return o;
  }
  SkinManager& Manager() { return *SkinManager::GetInstance(); }
  MainManager& Main() { return *MainManager::GetInstance(); }
  // Spends whatever is there and then earns the wanted amount, so the result is exact whatever the
  // test did before, including going down to 0.
  void SetCoins(int32_t coins) {
    Main().CoinsSpent(Main().GetCoins());
    Main().CoinsEarned(coins);
  }
  std::set<int32_t> Unlocked() {
    std::set<int32_t> ids;
    for (int32_t id = 0; id < SkinManager::skinsCount; ++id) {
      if (Manager().IsSkinUnlocked(id)) ids.insert(id);
    }
    return ids;
  }

  // Declared before the engine on purpose: members are built in order and destroyed in reverse, so
  // the store is in place before the engine starts and outlives it.
  FileStore store_;
  engine::Engine engine_;
};

TEST_F(Skins, FirstStartWearsThePigeonWithTwoFreeSkinsAndFullVideoCounters) {
  EXPECT_EQ(Manager().GetCurrentSkin(), 0);
  EXPECT_EQ(Manager().GetCurrentSkinName(), "pigeon");
  EXPECT_EQ(Manager().GetCurrentWeaponType(), WT_Beak);
  EXPECT_EQ(Unlocked(), (std::set<int32_t>{0, 18}));
  EXPECT_EQ(Manager().GetUnlockedSkinsAmount(), 2);
  // Birds 2, 4, 12 and 14 are earned with videos and start at 1, 5, 3 and 3. For a bird that is
  // not, the count is -1, which keeps it apart from 0, a counter that has run out.
  const struct {
    int32_t skin, left;
  } counters[] = {{2, 1}, {12, 3}, {4, 5}, {14, 3}, {0, -1}, {1, -1}, {18, -1}, {21, -1}};
  for (const auto& c : counters) EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(c.skin), c.left) << c.skin;
}

// The weapon is looked up through the bird's animation name, so ids have no fixed weapon. Ids
// outside the list, here -1 and 22, fall back to the beak.
TEST_F(Skins, TheWeaponFollowsTheSkinNameAlone) {
  const struct {
    int32_t skin;
    WeaponType weapon;
  } cases[] = {{18, WT_ShotGun}, {19, WT_Pistol}, {20, WT_Rifle}, {21, WT_Knife},
               {0, WT_Beak},     {17, WT_Beak},   {-1, WT_Beak},  {22, WT_Beak}};
  for (const auto& c : cases) EXPECT_EQ(Manager().GetWeaponType(c.skin), c.weapon) << c.skin;

  // Another arrangement of the template: the rifle bird at id 3.
  Manager().animationNames[3] = "army_chick";
  EXPECT_EQ(Manager().GetWeaponType(3), WT_Rifle);
  Manager().SetCurrentSkin(3);
  EXPECT_EQ(Manager().GetCurrentWeaponType(), WT_Rifle);
  EXPECT_EQ(Manager().GetCurrentSkinName(), "army_chick");
  EXPECT_EQ(WeaponStem(WT_Rifle), "ak47");
  EXPECT_EQ(WeaponStem(WT_Beak), "");
}

TEST_F(Skins, WearingAndUnlockingGoStraightToDiskAndReloadTheSame) {
  ASSERT_TRUE(saved::WriteToDisk());
  Manager().SetCurrentSkin(20);
  EXPECT_FALSE(store_.Unsaved());
  EXPECT_EQ(saved::Get(saved::currentSkin), 20);
  EXPECT_EQ(Manager().GetCurrentWeaponType(), WT_Rifle);

  Manager().UnlockSkin(7);
  EXPECT_FALSE(store_.Unsaved());
  // Every flag is written, locked ones as 0; skin 0 has no key.
  for (int32_t id = 1; id < SkinManager::skinsCount; ++id) {
    ASSERT_TRUE(saved::HasSkinUnlocked(id)) << id;
    EXPECT_EQ(saved::GetSkinUnlocked(id), id == 7 || id == 18 ? 1 : 0) << id;
  }
  EXPECT_FALSE(saved::HasSkinUnlocked(0));

  // The reload must bring back the worn bird and its weapon, although no weapon is among the
  // values checked in the store.
  Manager().LoadFromSaves();
  EXPECT_EQ(Unlocked(), (std::set<int32_t>{0, 7, 18}));
  EXPECT_EQ(Manager().GetCurrentSkin(), 20);
  EXPECT_EQ(Manager().GetCurrentWeaponType(), WT_Rifle);
}

TEST_F(Skins, EachVideoReachesTheDiskAtOnceAndTheLastOneUnlocks) {
  ASSERT_TRUE(saved::WriteToDisk());
  Manager().VideoWatchedForVideoSkin(12);
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(12), 2);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor3Video), 2);
  EXPECT_FALSE(store_.Unsaved()) << "a watched video is not lost if the game is killed now";
  EXPECT_FALSE(Manager().IsSkinUnlocked(12));

  // Four of five videos bring the counter from 5 to 1 and leave the bird locked; the fifth unlocks
  // it.
  for (int i = 0; i < 4; ++i) Manager().VideoWatchedForVideoSkin(4);
  EXPECT_FALSE(Manager().IsSkinUnlocked(4));
  EXPECT_EQ(saved::Get(saved::watchesLeftFor5Video), 1);
  Manager().VideoWatchedForVideoSkin(4);
  EXPECT_TRUE(Manager().IsSkinUnlocked(4));
  EXPECT_FALSE(store_.Unsaved()) << "the unlock writes everything to disk";
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(4), 0);

  const int32_t before = Manager().GetUnlockedSkinsAmount();
  Manager().VideoWatchedForVideoSkin(5);  // a coin skin: nothing happens
  EXPECT_EQ(Manager().GetUnlockedSkinsAmount(), before);

  Manager().LoadFromSaves();
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(12), 2);
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(2), 1);
  // Birds 12 and 14 both start at 3 but count separately, so the video watched for 12 leaves 14
  // untouched.
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(14), 3);
}

TEST_F(Skins, BuyingSpendsUnlocksAndWearsInOneWrite) {
  const int32_t price = Manager().GetSkinPrice(7);
  ASSERT_GT(price, 0);
  SetCoins(price + 5);
  ASSERT_TRUE(saved::WriteToDisk());
  const uint64_t before = store_.Writes();

  EXPECT_TRUE(Manager().BuySkin(7));
  // A purchase changes the coins, the unlock flag and the worn bird. With more than one write, a
  // kill in between could leave the coins spent and the bird missing.
  EXPECT_EQ(store_.Writes(), before + 1) << "coins and bird must reach the disk together";
  EXPECT_FALSE(store_.Unsaved());
  EXPECT_EQ(Main().GetCoins(), 5);
  EXPECT_EQ(saved::Get(saved::coins), 5);
  EXPECT_EQ(saved::GetSkinUnlocked(7), 1);
  EXPECT_EQ(saved::Get(saved::currentSkin), 7);
  EXPECT_EQ(Manager().GetCurrentSkin(), 7);

  // What reached the disk reads back the same.
  Manager().LoadFromSaves();
  EXPECT_TRUE(Manager().IsSkinUnlocked(7));
  EXPECT_EQ(Manager().GetCurrentSkin(), 7);
}

TEST_F(Skins, BuyingRefusesWithoutChangingAnything) {
  const int32_t price = Manager().GetSkinPrice(9);
  // One coin short of the price, the closest a refusal can come to a sale.
  SetCoins(price - 1);
  // Gives the refusal list a coin bird that is already owned, besides bird 0.
  Manager().UnlockSkin(5);
  ASSERT_TRUE(saved::WriteToDisk());
  const uint64_t before = store_.Writes();
  // Too few coins, a video skin, a skin owned, ids outside the list.
  for (const int32_t id : {9, 4, 5, 0, -1, 22}) EXPECT_FALSE(Manager().BuySkin(id)) << id;
  EXPECT_EQ(store_.Writes(), before);
  EXPECT_FALSE(store_.Unsaved());
  EXPECT_EQ(Main().GetCoins(), price - 1);
  EXPECT_EQ(Unlocked(), (std::set<int32_t>{0, 5, 18}));
  EXPECT_EQ(Manager().GetCurrentSkin(), 0);
}

// CanBuyNewBird does more than answer: when it says yes it stores the bird's id in couldBuyEver,
// and later calls say yes only for a higher id. So asking twice with the same coins gives true,
// then false. With p3 coins the answer moves from 1 to 3.
TEST_F(Skins, NewBirdAlertOncePerNewHighestAffordableSkin) {
  const int32_t p1 = Manager().GetSkinPrice(1);
  const int32_t p3 = Manager().GetSkinPrice(3);
  ASSERT_LT(p1, p3);
  ASSERT_GT(p1, 0);

  // No coins: the free video skins do not count.
  EXPECT_FALSE(Manager().CanBuyNewBird());
  SetCoins(p1);
  EXPECT_TRUE(Manager().CanBuyNewBird());
  EXPECT_EQ(saved::Get(saved::couldBuyEver), 1);
  EXPECT_FALSE(Manager().CanBuyNewBird());
  SetCoins(p3);
  EXPECT_TRUE(Manager().CanBuyNewBird());
  EXPECT_EQ(saved::Get(saved::couldBuyEver), 3);
  // Spending and earning back does not raise it again for the same skin.
  SetCoins(0);
  EXPECT_FALSE(Manager().CanBuyNewBird());
  SetCoins(p3);
  EXPECT_FALSE(Manager().CanBuyNewBird());
  // Once skin 3 is owned, skin 1 is the highest affordable, below what was seen.
  Manager().UnlockSkin(3);
  EXPECT_FALSE(Manager().CanBuyNewBird());
  ASSERT_TRUE(saved::WriteToDisk());
  SetCoins(Manager().GetSkinPrice(21));
  EXPECT_TRUE(Manager().CanBuyNewBird());
  EXPECT_EQ(saved::Get(saved::couldBuyEver), 21);
}

TEST_F(Skins, DamagedStoredValuesReadSafely) {
  // The bad values go straight into the store, past the manager's own checks, and are met at the
  // reload. A worn bird of 99 falls back to 0 with a log line.
  saved::Set(saved::currentSkin, 99);
  saved::SetSkinUnlocked(5, 2);   // only 1 unlocks
  saved::SetSkinUnlocked(18, 0);  // the shotgun bird is free whatever is stored
  saved::SetSkinUnlocked(9, 1);
  engine::LogCapture log;
  Manager().LoadFromSaves();
  EXPECT_EQ(Manager().GetCurrentSkin(), 0);
  EXPECT_TRUE(log.AnyLineHas("currentSkin 99"));
  EXPECT_EQ(Unlocked(), (std::set<int32_t>{0, 9, 18}));

  // Ids outside the list are ignored, so the bird stays 0 and the count stays 3, for birds 0, 9
  // and 18.
  Manager().UnlockSkin(40);
  Manager().SetCurrentSkin(-3);
  EXPECT_EQ(Manager().GetCurrentSkin(), 0);
  EXPECT_EQ(Manager().GetUnlockedSkinsAmount(), 3);
}

TEST_F(Skins, AShortTemplateIsPaddedAndItsMissingSkinsCannotBeBought) {
  engine::LogCapture log;
  // Leaves ids 0 to 19, so birds 20 and 21 have neither name nor price. Even with a million coins
  // the highest bird on offer is then 19.
  Manager().animationNames.resize(20);
  Manager().prices.resize(20);
  Manager().LoadFromSaves();
  EXPECT_TRUE(log.AnyLineHas("SkinManager template"));
  EXPECT_EQ(Manager().GetAnimationName(21), "");
  EXPECT_EQ(Manager().GetWeaponType(21), WT_Beak);
  SetCoins(1'000'000);
  EXPECT_TRUE(Manager().CanBuyNewBird());
  EXPECT_EQ(saved::Get(saved::couldBuyEver), 19);
}

TEST_F(Skins, RandomUnlockedSkinDrawsOnlyAndEveryUnlockedSkin) {
  Manager().UnlockSkin(5);
  Manager().UnlockSkin(21);
  // The fixed seed makes the draws the same on each run. With four birds owned, 200 draws leave
  // practically no chance of missing one if they are even, and comparing sets also catches a
  // locked bird being drawn.
  engine::Random::InitState(7);
  std::set<int32_t> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(Manager().GetRandomUnlockedSkin());
  EXPECT_EQ(drawn, (std::set<int32_t>{0, 5, 18, 21}));
}

TEST_F(Skins, TemplateNamesEverySkinOfTheBirdInOrder) {
  for (int32_t id = 0; id < SkinManager::skinsCount; ++id) {
    EXPECT_EQ(Manager().GetAnimationName(id), content::kBirdSkinNames[static_cast<size_t>(id)]);
    // Video birds, the starting bird 0 and the free shotgun bird 18 are not bought with coins, so
    // their price is not checked.
    if (!SkinManager::IsVideoSkin(id) && id != 0 && id != 18) {
      EXPECT_GT(Manager().GetSkinPrice(id), 0) << id;
    }
  }
}

}  // namespace
