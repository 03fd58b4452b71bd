// The progress pack: what an empty or partial store packs to, a round trip between two stores
// on disk, packs that are refused whole, and the managers reading a restore.

#include "menus/progress_pack.h"

#include "tests/menus/online_fixture.h"

#include "engine/store/settings_store.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "menus/skin_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Joins records with "|" the way a pack is laid out, so thirty records get twenty-nine separators.
// The test for empty text stands for "first record", which holds because the records passed in are
// not empty strings.
std::string Join(const std::vector<std::string>& records) {
  std::string text;
  for (const auto& r : records) text += (text.empty() ? "" : "|") + r;
  return text;
}
// "0,0,0" is the record of a key the store does not hold. Tests start from a full row of these and
// overwrite single places, so the index they write to is the place being tested.
std::vector<std::string> Absent(size_t n) { return std::vector<std::string>(n, "0,0,0"); }

TEST(ProgressPack, AnEmptyStorePacksToThirtyAbsentRecords) {
  engine::ScopedPrefs prefs;
  EXPECT_EQ(progress_pack::Pack(), Join(Absent(30)));
}

TEST(ProgressPack, RecordsKeepTheirFixedPlaces) {
  engine::ScopedPrefs prefs;
  engine::Prefs::SetInt("coins", 10);
  std::vector<std::string> expected = Absent(30);
  expected[0] = "int,coins,10";
  // The whole text is compared, so this also shows that the other twenty-nine places stay absent.
  EXPECT_EQ(progress_pack::Pack(), Join(expected));

  engine::Prefs::SetString("stars", "3210");
  engine::Prefs::SetInt("skinUnlocked0", 1);
  engine::Prefs::SetInt("skinUnlocked21", 1);
  engine::Prefs::SetInt("feedingScore", 77);
  engine::Prefs::SetInt("watchesLeftFor3Video", 1);  // not carried
  engine::Prefs::SetInt("UnderAge", 2);              // not carried
  expected[3] = "string,stars,3210";
  // The flag of skin n sits at place 7 + n: skin 0 at 7, skin 21 at 28, just before the feeding
  // score at 29.
  expected[7] = "int,skinUnlocked0,1";
  expected[28] = "int,skinUnlocked21,1";
  expected[29] = "int,feedingScore,77";
  EXPECT_EQ(progress_pack::Pack(), Join(expected));
}

TEST(ProgressPack, RecordReadersSayAbsentOrTypeKeyValue) {
  engine::ScopedPrefs prefs;
  EXPECT_EQ(progress_pack::RecordForInt("coins"), "0,0,0");
  EXPECT_EQ(progress_pack::RecordForFloat("userTimePlayed"), "0,0,0");
  engine::Prefs::SetInt("coins", -3);
  engine::Prefs::SetFloat("userTimePlayed", 2.5f);
  // A key stored with an empty string is still present: its record keeps the type and key and ends
  // in a bare comma, unlike the "0,0,0" of a missing key.
  engine::Prefs::SetString("stars", "");
  EXPECT_EQ(progress_pack::RecordForInt("coins"), "int,coins,-3");
  EXPECT_EQ(progress_pack::RecordForFloat("userTimePlayed"), "float,userTimePlayed,2.500000");
  EXPECT_EQ(progress_pack::RecordForString("stars"), "string,stars,");
}

// Every entry as "key:type:value" lines, for comparing whole stores.
std::string Dump(const std::vector<engine::SettingsStore::Entry>& entries) {
  std::string text;
  // The type goes into each line, so a key whose type changed shows up even when its value reads
  // the same.
  for (const auto& e : entries)
    text += e.key + ":" + std::to_string(static_cast<int>(e.type)) + ":" + e.value + "\n";
  return text;
}

// Gives each test a temporary folder for its store files. A test's own stores are locals of its
// body, so they are gone before the destructor deletes the folder.
class PackOnDisk : public ::testing::Test {
 protected:
  PackOnDisk() {
    // A parameterised test's name contains a slash, so each RefusedPacks case works in a subfolder
    // named after the case.
    dir_ = std::filesystem::temp_directory_path() /
           ("cooravel-pack-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; a folder that does not
    // exist is no error.
    std::filesystem::remove_all(dir_);
  }
  ~PackOnDisk() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path File(const char* name) const { return dir_ / name; }
  // Opens the file through a second store, so the result is what has reached the disk and not what
  // the store in use holds in memory.
  static std::string OnDisk(const std::filesystem::path& file) {
    return Dump(engine::SettingsStore::Open(file)->Entries());
  }
  std::filesystem::path dir_;
};

TEST_F(PackOnDisk, ARoundTripRestoresTheCarriedKeysOnDiskAndLeavesTheRest) {
  // Only this text passes from the first store to the second; the two use separate files.
  std::string pack;
  {
    engine::ScopedPrefs device(engine::SettingsStore::Open(File("a.db")));
    engine::Prefs::SetInt("coins", 321);
    engine::Prefs::SetInt("currentLevelNumber", 41);
    engine::Prefs::SetInt("lastLevelUnlocked", 42);
    engine::Prefs::SetString("stars", std::string(42, '3'));
    // The worn bird has to be unlocked for the pack to be accepted: 6 is among the flags 0, 3, 6
    // ... 21 set below.
    engine::Prefs::SetInt("currentSkin", 6);
    // A stored zero counts as present and is carried. The check at the end reads it with a default
    // of -1, which tells it from a missing key.
    engine::Prefs::SetInt("watchesLeftFor1Video", 0);
    engine::Prefs::SetInt("watchesLeftFor5Video", 2);
    for (int i = 0; i < 22; i += 3) engine::Prefs::SetInt("skinUnlocked" + std::to_string(i), 1);
    engine::Prefs::SetInt("feedingScore", 55);
    engine::Prefs::SetInt("footballScore", 9);  // stays on this device
    pack = progress_pack::Pack();
  }
  {
    engine::ScopedPrefs other(engine::SettingsStore::Open(File("b.db")));
    engine::Prefs::SetInt("coins", 1);
    engine::Prefs::SetInt("skinUnlocked1", 1);  // absent from the pack: kept
    engine::Prefs::SetInt("UnderAge", 2);
    engine::Prefs::SetInt("footballScore", 400);
    ASSERT_TRUE(engine::Prefs::Save());
    const progress_pack::UnpackResult r = progress_pack::Unpack(pack);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.saved);
    // Eight other keys are carried: coins, the two level numbers, stars, the worn skin, two video
    // counters and the feeding score. The loop from 0 to 21 in steps of 3 sets eight flags. The
    // football score is not counted.
    EXPECT_EQ(r.restored, 8 + 8);  // the other keys and every third bird
  }
  const auto b = engine::SettingsStore::Open(File("b.db"));
  EXPECT_EQ(b->GetInt("coins"), 321);
  EXPECT_EQ(b->GetInt("currentLevelNumber"), 41);
  EXPECT_EQ(b->GetInt("lastLevelUnlocked"), 42);
  EXPECT_EQ(b->GetString("stars"), std::string(42, '3'));
  EXPECT_EQ(b->GetInt("currentSkin"), 6);
  EXPECT_EQ(b->GetInt("watchesLeftFor1Video", -1), 0);
  EXPECT_EQ(b->GetInt("watchesLeftFor5Video"), 2);
  EXPECT_EQ(b->GetInt("skinUnlocked21"), 1);
  EXPECT_EQ(b->GetInt("skinUnlocked1"), 1);
  // Neither store had this flag, so an absent record must not create the key with a default value.
  EXPECT_FALSE(b->HasKey("skinUnlocked2"));
  EXPECT_EQ(b->GetInt("feedingScore"), 55);
  EXPECT_EQ(b->GetInt("UnderAge"), 2);
  EXPECT_EQ(b->GetInt("footballScore"), 400);
}

// Each pack below is the valid pack `kGood` with one thing wrong.
struct BadPack {
  // Used as the suffix of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  int record;  // 0-based; -1: the change is to the whole text
  // Takes the place of the record, or is appended to the joined text when `record` is -1.
  const char* replacement;
};

// PackOnDisk already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RefusedPacks : public PackOnDisk, public ::testing::WithParamInterface<BadPack> {};

TEST_P(RefusedPacks, AFaultAnywhereChangesNothing) {
  // The good pack agrees with itself: skin 3 is worn and its flag is at 7 + 3 = 10, and the three
  // stars belong to levels 0 to 2, within the last unlocked level 3. Changing one record is enough
  // to break such a link.
  std::vector<std::string> records = Absent(30);
  records[0] = "int,coins,900";
  records[2] = "int,lastLevelUnlocked,3";
  records[3] = "string,stars,333";
  records[4] = "int,currentSkin,3";
  records[10] = "int,skinUnlocked3,1";
  std::string text;
  const BadPack& bad = GetParam();
  if (bad.record >= 0) {
    records[static_cast<size_t>(bad.record)] = bad.replacement;
    text = Join(records);
  } else {
    text = Join(records) + bad.replacement;
  }

  engine::ScopedPrefs device(engine::SettingsStore::Open(File("c.db")));
  engine::Prefs::SetInt("coins", 12);
  engine::Prefs::SetInt("UnderAge", 0);
  // Saved first, so that memory and file start out equal and any unsaved change found later comes
  // from Unpack.
  ASSERT_TRUE(engine::Prefs::Save());
  const std::string before = Dump(engine::Prefs::Current().Entries());
  const progress_pack::UnpackResult r = progress_pack::Unpack(text);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(Dump(engine::Prefs::Current().Entries()), before) << r.error;
  // Equal entries alone would not show a write left pending, so the unsaved state is checked as
  // well as the file.
  EXPECT_FALSE(engine::Prefs::Current().HasUnsavedChanges());
  EXPECT_EQ(OnDisk(File("c.db")), before);
}

// Some faults show only against other records or the store. "33303" has stars at level 4 while the
// last unlocked is 3, and an absent flag at place 10 falls back to this device, where bird 3 is
// locked. 1000000000 fits a 32-bit int, so it is the coin limit that refuses it; 99999999999 does
// not fit.
INSTANTIATE_TEST_SUITE_P(
    ProgressPack, RefusedPacks,
    ::testing::Values(
        BadPack{"ForeignKeyInAPlace", 5, "int,UnderAge,1"},
        BadPack{"ForeignKeyInTheLastPlace", 29, "int,UnderAge,1"},
        BadPack{"KeyInTheWrongPlace", 1, "int,lastLevelUnlocked,5"},
        BadPack{"TextForANumber", 29, "int,feedingScore,lots"},
        BadPack{"NumberWithJunk", 1, "int,currentLevelNumber,5x"},
        BadPack{"NumberTooBig", 0, "int,coins,99999999999"},
        BadPack{"StringTypeForAnInt", 0, "string,coins,5"}, BadPack{"FloatTypeForAnInt", 0, "float,coins,5"},
        BadPack{"UnknownType", 0, "long,coins,5"}, BadPack{"ExtraField", 3, "string,stars,33,3"},
        BadPack{"MissingField", 4, "int,currentSkin"}, BadPack{"NegativeCoins", 0, "int,coins,-1"},
        BadPack{"CoinsAboveTheMaximum", 0, "int,coins,1000000000"},
        BadPack{"WornBirdLockedInThePack", 10, "int,skinUnlocked3,0"},
        BadPack{"WornBirdLockedOnThisDevice", 10, "0,0,0"},
        BadPack{"StarsOnALockedLevel", 3, "string,stars,33303"},
        BadPack{"LevelToPlayLocked", 1, "int,currentLevelNumber,4"},
        BadPack{"LevelOutOfRange", 1, "int,currentLevelNumber,260"},
        BadPack{"SkinOutOfRange", 4, "int,currentSkin,22"},
        BadPack{"UnlockFlagNotABool", 12, "int,skinUnlocked5,2"},
        BadPack{"VideoCounterAboveItsStart", 6, "int,watchesLeftFor5Video,6"},
        BadPack{"StarsNotDigits", 3, "string,stars,3a3"},
        BadPack{"StarsTooLong", 3,
                "string,stars,"
                "33333333333333333333333333333333333333333333333333"
                "33333333333333333333333333333333333333333333333333"
                "33333333333333333333333333333333333333333333333333"
                "33333333333333333333333333333333333333333333333333"
                "33333333333333333333333333333333333333333333333333"
                "333333333333"},
        BadPack{"AbsentWithJunk", 8, "0,0,1"}, BadPack{"OneRecordTooMany", -1, "|0,0,0"},
        BadPack{"TrailingSeparator", -1, "|"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ProgressPack, RecordsLeftAbsentAreCheckedAgainstTheStoreTheyKeep) {
  engine::ScopedPrefs prefs;
  std::vector<std::string> records = Absent(30);
  records[3] = "string,stars,3330";
  records[4] = "int,currentSkin,5";
  // Neither the bird nor the levels are unlocked here, and the pack leaves both as they are.
  EXPECT_FALSE(progress_pack::Unpack(Join(records)).ok);
  engine::Prefs::SetInt("skinUnlocked5", 1);
  // With the last level at 3, all digits of "3330" belong to unlocked levels.
  engine::Prefs::SetInt("lastLevelUnlocked", 3);
  const progress_pack::UnpackResult r = progress_pack::Unpack(Join(records));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(engine::Prefs::GetInt("currentSkin"), 5);
  // The free birds need no flag.
  records[3] = "0,0,0";
  records[4] = "int,currentSkin,18";
  EXPECT_TRUE(progress_pack::Unpack(Join(records)).ok);
}

TEST(ProgressPack, ShortPacksAreRefused) {
  engine::ScopedPrefs prefs;
  // The second text is a well-formed coins record, so finding no coins key afterwards shows that
  // records are not applied before the count is known to be right.
  for (const std::string& text : {std::string(), std::string("int,coins,5"), Join(Absent(29))}) {
    const progress_pack::UnpackResult r = progress_pack::Unpack(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_FALSE(engine::Prefs::HasKey("coins"));
  }
}

TEST_F(OnlineTest, TheManagersReadARestoreSoTheirNextWriteKeepsIt) {
  saved::Set(saved::coins, 4);
  // Both managers are fetched before the restore, so they have to take up the new values rather
  // than keep what they read earlier.
  MainManager* main = MainManager::GetInstance();
  SkinManager* skins = SkinManager::GetInstance();
  ASSERT_TRUE(main && skins);
  std::vector<std::string> records = Absent(30);
  records[0] = "int,coins,500";
  records[4] = "int,currentSkin,9";
  // Place 16 is 7 + 9, the flag of the skin worn in record 4; without it the pack would be
  // refused.
  records[16] = "int,skinUnlocked9,1";
  const std::string text = Join(records);
  const auto r = Online().BytesToSettings({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(main->GetCoins(), 500);
  EXPECT_EQ(skins->GetCurrentSkin(), 9);
  EXPECT_TRUE(skins->IsSkinUnlocked(9));
  // A manager still counting from the old 4 coins would store 5 here and wipe out the restored
  // 500.
  main->CoinsEarned(1);
  EXPECT_EQ(saved::Get(saved::coins), 501);
  // And the pack the manager hands out is the store's.
  const std::vector<uint8_t> bytes = Online().SettingsToBytes();
  // Fifteen characters reach just past the first separator; the last one, "0", begins the absent
  // record of the current level.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(0, 15), "int,coins,501|0");
}

TEST_F(OnlineTest, ARefusedRestoreIsLoggedAndLeavesTheManagers) {
  saved::Set(saved::coins, 4);
  MainManager* main = MainManager::GetInstance();
  ASSERT_NE(main, nullptr);
  // Fails on two counts, too few records and a key that is not carried, while its first record
  // alone would raise the coins to 500.
  const std::string text = "int,coins,500|int,UnderAge,1";
  engine::LogCapture log;
  const auto r = Online().BytesToSettings({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(log.AnyLineHas("Progress pack refused"));
  EXPECT_EQ(main->GetCoins(), 4);
  EXPECT_EQ(saved::Get(saved::UnderAge), 0);
}

}  // namespace
