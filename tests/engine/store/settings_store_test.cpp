/*
 * Drives a SettingsStore through its public calls and checks the outcome from outside: through a
 * second store on the same file, SQL on a separate connection, and captured log lines. Changes
 * stay in memory until Save() writes them, so file tests tend to save in an inner block, let the
 * store close there, and reopen to see what was really stored. Later cases damage or block the
 * file and check that the store still answers, logs the trouble and keeps changes it could not
 * write.
 */
#include "engine/store/settings_store.h"

#include "temp_dir.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

using store_testing::ReadBytes;
using store_testing::Sql;
using store_testing::TempDir;
using store_testing::WriteBytes;

// Floats are compared by bit pattern where it matters, since == calls -0.0f and 0.0f equal and a
// NaN unequal to itself.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Gives 0 when the file cannot be examined, which fails a comparison with 0600 instead of passing
// unnoticed.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

bool AnyError(const LogCapture& log) {
  for (const auto& line : log.Lines()) {
    if (line.level == LogLevel::Error) return true;
  }
  return false;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder. dir_ must
// stay declared before file_, whose initializer uses it.
class SettingsStoreFile : public ::testing::Test {
 protected:
  std::unique_ptr<SettingsStore> Reopen() { return SettingsStore::Open(file_); }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "prefs.db";
};

TEST_F(SettingsStoreFile, EveryTypeRoundTripsExactlyAcrossReopen) {
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"coins", 1234}, {"zero", 0}, {"minus", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}};
  // The NaN carries extra payload bits (0x1234), so a store that wrote a generic NaN in its place
  // would fail the bitwise check.
  const std::vector<std::pair<std::string, float>> floats = {
      {"userTimePlayed", 0.1f},
      {"negZero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"nan", std::bit_cast<float>(0x7fc01234u)}};
  // The "nul" value needs its explicit length of 3; built from the literal alone it would end at
  // "a". The SQL fragments appear both as value and as key, because either could break a statement
  // pasted together from text.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"PlayerName", "张伟"},
      {"empty", ""},
      {"stars", std::string(260, '3')},
      {"quote", "x'); DROP TABLE prefs; --"},
      {"nul", std::string("a\0b", 3)},
      {"玩家名字", "李小龙 🐦"},
      {"", "empty key"},
      {"x'); DELETE FROM prefs; --", "key with SQL"}};
  {
    auto store = SettingsStore::Open(file_);
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    for (const auto& [k, v] : floats) store->SetFloat(k, v);
    for (const auto& [k, v] : strings) store->SetString(k, v);
    ASSERT_TRUE(store->Save());
  }
  auto store = Reopen();
  // 5 ints, 6 floats and 8 strings have distinct keys, so 19 entries must come back, none merged
  // or lost.
  EXPECT_EQ(store->Entries().size(), ints.size() + floats.size() + strings.size());
  // The fallbacks 99 and "?" differ from each stored value, so a lost key cannot pass as a match.
  for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 99), v) << k;
  for (const auto& [k, v] : floats) EXPECT_EQ(Bits(store->GetFloat(k, 99)), Bits(v)) << k;
  for (const auto& [k, v] : strings) EXPECT_EQ(store->GetString(k, "?"), v) << k;
  EXPECT_EQ(Sql(file_, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), "1");
}

TEST(SettingsStore, AbsentKeysReadZeroOrTheFallback) {
  auto store = SettingsStore::InMemory();
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(Bits(store->GetFloat("userTimePlayed")), Bits(0.0f));
  EXPECT_EQ(store->GetString("stars"), "");
  EXPECT_EQ(store->GetInt("watchesLeftFor5Video", 5), 5);
  EXPECT_EQ(store->GetFloat("PlayTime", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("PlayerIdCard", "none"), "none");
}

// Runs all nine pairs of old and new type over one key, checking the result both before and after
// it goes through the file.
TEST_F(SettingsStoreFile, AKeyOfAnotherTypeReadsAsTheFallback) {
  enum Kind { kInt, kFloat, kString };
  const auto set = [](SettingsStore& s, Kind kind) {
    if (kind == kInt) s.SetInt("k", 7);
    if (kind == kFloat) s.SetFloat("k", 7.5f);
    if (kind == kString) s.SetString("k", "seven");
  };
  // Reads of the right kind see the value; the two others see their fallback.
  const auto check = [](const SettingsStore& s, Kind kind) {
    EXPECT_TRUE(s.HasKey("k"));
    EXPECT_EQ(s.GetInt("k", -3), kind == kInt ? 7 : -3);
    EXPECT_EQ(s.GetFloat("k", -3.0f), kind == kFloat ? 7.5f : -3.0f);
    EXPECT_EQ(s.GetString("k", "fb"), kind == kString ? "seven" : "fb");
  };
  for (Kind before : {kInt, kFloat, kString}) {
    for (Kind after : {kInt, kFloat, kString}) {
      SCOPED_TRACE(::testing::Message() << "set as " << before << " then as " << after);
      {
        auto store = Reopen();
        // The nine pairs share one file, so the value left by the previous pair has to go first.
        store->DeleteAll();
        set(*store, before);
        // Saving here puts the first type on disk, so the second set has to replace a stored row
        // and not just a pending change.
        ASSERT_TRUE(store->Save());
        set(*store, after);  // a set replaces the type too
        check(*store, after);
        ASSERT_TRUE(store->Save());
      }
      check(*Reopen(), after);
    }
  }
}

TEST_F(SettingsStoreFile, DeletedKeysStayDeletedAfterReopen) {
  {
    auto store = Reopen();
    for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
    ASSERT_TRUE(store->Save());
    store->DeleteKey("b");
    store->DeleteKey("never-there");
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = Reopen();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    store->SetString("afterReset", "x");  // a key set after the reset survives it
    ASSERT_TRUE(store->Save());
  }
  auto store = Reopen();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetString("afterReset"), "x");
  // Counts rows in the file itself: a store that merely hid deleted keys while loading would pass
  // the checks above but not this one.
  EXPECT_EQ(Sql(file_, "SELECT count(*) FROM prefs"), "1");
}

TEST_F(SettingsStoreFile, ChangesNotSavedAreLostOnReopen) {
  {
    auto store = Reopen();
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());
    store->SetInt("coins", 99);
    store->SetInt("gamesStarted", 3);
    // The reset is pending like the sets around it, so dropping the store must also leave the
    // saved coins value of 10 alone.
    store->DeleteAll();
    store->SetInt("coins", 50);
    EXPECT_TRUE(store->HasUnsavedChanges());
  }
  auto store = Reopen();
  EXPECT_EQ(store->GetInt("coins"), 10);
  EXPECT_FALSE(store->HasKey("gamesStarted"));
}

TEST_F(SettingsStoreFile, SettingTheSameValueLeavesNothingToSave) {
  auto store = Reopen();
  store->SetInt("i", 1);
  store->SetFloat("f", -0.0f);
  store->SetString("s", "x");
  ASSERT_TRUE(store->Save());
  store->SetInt("i", 1);
  store->SetFloat("f", -0.0f);
  store->SetString("s", "x");
  store->DeleteKey("absent");
  EXPECT_FALSE(store->HasUnsavedChanges());
  store->SetFloat("f", 0.0f);  // +0 is another value than -0
  EXPECT_TRUE(store->HasUnsavedChanges());
}

TEST_F(SettingsStoreFile, FileAndJournalFilesAreOwnerOnly) {
  // With a mask of 0 nothing narrows the modes on the store's behalf. Under a mask of 077, for
  // example, a file created as 0666 would end up 0600 and the checks would prove nothing.
  const mode_t oldMask = ::umask(0);
  const std::filesystem::path nested = dir_ / "a" / "b" / "prefs.db";
  {
    // Neither "a" nor "a/b" exists yet, so opening has to create the folders too.
    auto store = SettingsStore::Open(nested);
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ModeOf(nested), 0600u);
    // These checks need the store still open, as SQLite normally removes both companions when the
    // last connection closes.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::filesystem::path companion = nested.string() + suffix;
      ASSERT_TRUE(std::filesystem::exists(companion)) << companion;
      EXPECT_EQ(ModeOf(companion), 0600u) << companion;
    }
  }
  // An existing file that others could read is narrowed when opened.
  ASSERT_EQ(::chmod(nested.c_str(), 0644), 0);
  {
    auto store = SettingsStore::Open(nested);
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_EQ(ModeOf(nested), 0600u);
  }
  ::umask(oldMask);
}

// Each case spoils the file in its own way; opening must move it aside intact,
// say so in an error line, and give a working empty store.
struct Spoiler {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and must
  // be unique in the table.
  const char* name;
  void (*spoil)(const std::filesystem::path& file);
};

// Writes 300 values of 200 bytes, 60,000 bytes in all, so the database spans many pages and
// cutting it loses real data. The store closes on return, before the caller resizes the file.
void FillWithManyKeys(const std::filesystem::path& file) {
  auto store = SettingsStore::Open(file);
  for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  store->Save();
}

const Spoiler kSpoilers[] = {
    {"Garbage",
     [](const std::filesystem::path& file) {
       // The fixed seed gives the same garbage on each run, so a failure can be repeated.
       std::mt19937 rng(7);
       std::string bytes(5000, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       WriteBytes(file, bytes);
     }},
    {"TruncatedDatabase",
     [](const std::filesystem::path& file) {
       FillWithManyKeys(file);
       // The first half keeps its valid header, so the damage cannot be noticed from the opening
       // bytes alone.
       std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     }},
    {"HeaderOnly",
     [](const std::filesystem::path& file) {
       FillWithManyKeys(file);
       // SQLite's database header is exactly 100 bytes, so what remains looks like a database but
       // has no complete page.
       std::filesystem::resize_file(file, 100);
     }},
    {"ForeignTable",
     [](const std::filesystem::path& file) {
       // Sql() opens without the create flag, so the file must exist first; SQLite accepts an
       // empty file as an empty database.
       WriteBytes(file, "");
       // This is a sound database whose prefs table has other columns than the store's, so an
       // integrity check alone would not reject it.
       Sql(file, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00')");
     }},
    {"GarbageWithLeftoverJournal",
     [](const std::filesystem::path& file) {
       WriteBytes(file, std::string(3000, '\x5a'));
       // A rollback journal belongs to its database by name. Left behind, it would sit beside the
       // new file that takes over that name.
       WriteBytes(file.string() + "-journal", "stale journal");
     }},
};

class SettingsStoreSpoiled : public SettingsStoreFile, public ::testing::WithParamInterface<Spoiler> {};

TEST_P(SettingsStoreSpoiled, FileIsMovedAsideAndStoreStartsEmpty) {
  GetParam().spoil(file_);
  // Read before opening, since afterwards this path holds the new database.
  const std::string spoiled = ReadBytes(file_);
  const bool hadJournal = std::filesystem::exists(file_.string() + "-journal");
  LogCapture log;
  auto store = Reopen();
  EXPECT_TRUE(store->Entries().empty());

  const auto aside = dir_.Matching("prefs.db.corrupt-");
  std::vector<std::filesystem::path> mainAside;
  for (const auto& p : aside) {
    // Matching() also returns a journal moved along with the file, so it is filtered out to leave
    // the database alone.
    if (p.string().find("-journal") == std::string::npos) mainAside.push_back(p);
  }
  ASSERT_EQ(mainAside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes.
  EXPECT_TRUE(ReadBytes(mainAside[0]) == spoiled) << "the file moved aside differs from the spoiled one";
  EXPECT_EQ(std::filesystem::exists(mainAside[0].string() + "-journal"), hadJournal);
  EXPECT_FALSE(std::filesystem::exists(file_.string() + "-journal"));
  EXPECT_TRUE(log.AnyLineHas(file_.string()));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("moved it to \"" + mainAside[0].string() + "\""), std::string::npos)
      << log.Lines()[0].text;

  // The replacement must be a real file-backed store: it saves, reopens without an error line and
  // passes SQLite's own check.
  store->SetInt("coins", 5);
  ASSERT_TRUE(store->Save());
  store.reset();
  log.Clear();
  EXPECT_EQ(Reopen()->GetInt("coins"), 5);
  EXPECT_FALSE(AnyError(log));
  EXPECT_EQ(Sql(file_, "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreSpoiled, ::testing::ValuesIn(kSpoilers),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsStoreFile, MalformedRowsAreSkippedAndDroppedAtNextSave) {
  {
    auto store = Reopen();
    store->SetInt("good", 4);
    ASSERT_TRUE(store->Save());
  }
  // Each row is wrong in its own way: an unknown type, a number outside int32, an int row with its
  // text in svalue, and a string row with no string. 4294967296 is 2^32, which would turn into 0
  // if cut to 32 bits.
  Sql(file_,
      "INSERT INTO prefs(key, type, ivalue) VALUES('unknownType', 9, 1);"
      "INSERT INTO prefs(key, type, ivalue) VALUES('tooBig', 1, 4294967296);"
      "INSERT INTO prefs(key, type, svalue) VALUES('textInt', 1, 'abc');"
      "INSERT INTO prefs(key, type) VALUES('nullString', 3);");
  LogCapture log;
  auto store = Reopen();
  EXPECT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("good"), 4);
  EXPECT_FALSE(store->HasKey("tooBig"));
  EXPECT_FALSE(AnyError(log));
  EXPECT_TRUE(log.AnyLineHas("ignored 4 malformed entries"));
  // Bad rows alone do not count as a corrupt file, so nothing is moved aside and the good entry
  // stays.
  EXPECT_TRUE(dir_.Matching("prefs.db.corrupt-").empty());
  // Nothing was set since opening, yet this save must still delete the four ignored rows.
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Sql(file_, "SELECT group_concat(key) FROM prefs"), "good");
}

TEST_F(SettingsStoreFile, FailedSaveKeepsChangesAndRetries) {
  {
    auto store = Reopen();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
  }
  auto store = Reopen();
  store->SetInt("coins", 2);

  // Another connection holding the write lock makes the save fail after the busy wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and block
  // nothing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(AnyError(log));
    EXPECT_TRUE(log.AnyLineHas(file_.string()));
  }
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_TRUE(store->HasUnsavedChanges());
  // The old value can be read while the lock is held, because in SQLite's write-ahead mode a
  // writer does not block readers.
  EXPECT_EQ(Sql(file_, "SELECT ivalue FROM prefs WHERE key = 'coins'"), "1");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // No set comes between the two saves, so success here must come from the change kept after the
  // failure.
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  EXPECT_EQ(Reopen()->GetInt("coins"), 2);
}

TEST_F(SettingsStoreFile, UnusableLocationWorksInMemoryAndSavesFail) {
  // A plain file in the folder's place makes the path unusable even for root, whom permission bits
  // would not stop.
  WriteBytes(dir_ / "blocker", "a file where a folder should be");
  LogCapture log;
  auto store = SettingsStore::Open(dir_ / "blocker" / "prefs.db");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(AnyError(log));
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
  log.Clear();
  // Opening gave a store that works in memory, but a save must report that nothing reached the
  // disk, unlike one from InMemory().
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(AnyError(log));
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should be");
}

TEST(SettingsStore, EntriesAreSortedByKeyWithValuesAsText) {
  auto store = SettingsStore::InMemory();
  store->SetString("stars", "0123");
  store->SetInt("coins", -42);
  store->SetFloat("userTimePlayed", 0.1f);
  store->SetFloat("PlayTime", 3.0f);
  store->SetString("PlayerName", "王芳");
  const auto entries = store->Entries();
  struct Expected {
    const char* key;
    ValueType type;
    const char* value;
  };
  // The order is by bytes, not by alphabet: "PlayTime" precedes "PlayerName" because 'T' (0x54) is
  // below 'e' (0x65), and capitals come before "coins". Floats appear in short form, 3.0f as "3"
  // and 0.1f as "0.1", while the string "0123" keeps its leading zero.
  const Expected expected[] = {{"PlayTime", ValueType::Float, "3"},
                               {"PlayerName", ValueType::String, "王芳"},
                               {"coins", ValueType::Int, "-42"},
                               {"stars", ValueType::String, "0123"},
                               {"userTimePlayed", ValueType::Float, "0.1"}};
  // Must stop the test on a mismatch, since the loop indexes both lists by the size of one.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(entries[i].type, expected[i].type) << entries[i].key;
    EXPECT_EQ(entries[i].value, expected[i].value) << entries[i].key;
  }
}

// With no file to write, Save() still has to succeed and clear the unsaved state, so callers need
// no special case for such a store.
TEST(SettingsStore, InMemorySaveSucceedsAndWritesNothing) {
  auto store = SettingsStore::InMemory();
  store->SetInt("coins", 1);
  EXPECT_TRUE(store->File().empty());
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(store->GetInt("coins"), 1);
}

}  // namespace
}  // namespace engine
