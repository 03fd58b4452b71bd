/*
 * Guards the catalogue of stored keys from two sides. One test reads the game's source text and
 * fails when a catalogue key or a direct store call turns up outside the catalogue. The others use
 * a scoped preference store to check what typed reads return for absent, wrongly typed and
 * out-of-range values.
 */
#include "frame/saved_state.h"

#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers have to check that
// they read something.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every game source file, by its path under the source folder. The app's
// automation protocol is not game code: its answer fields ("coins", "stars")
// are its own words, not stored keys.
std::vector<std::filesystem::path> GameSources() {
  const std::filesystem::path root = COORAVEL_SOURCE_DIR;
  std::vector<std::filesystem::path> files;
  for (const char* dir : {"frame", "level", "fruits", "modes", "menus", "publisher", "content"}) {
    // The directory iterator throws on a missing folder, so absent ones are passed over.
    if (!std::filesystem::exists(root / dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
        // Paths are kept relative to the root so that they can be compared with names such as
        // "frame/saved_state.h".
        files.push_back(std::filesystem::relative(entry.path(), root));
      }
    }
  }
  return files;
}

// The key names of the catalogue: its string literals, comments left out.
std::set<std::string> CatalogueKeys() {
  std::stringstream catalogue(ReadText(std::filesystem::path(COORAVEL_SOURCE_DIR) / "frame/saved_state.h"));
  std::set<std::string> keys;
  const std::regex literal(R"re("([^"]+)")re");
  for (std::string line; std::getline(catalogue, line);) {
    // When a line has no comment, find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find("//"));
    for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
      keys.insert((*it)[1]);
  }
  return keys;
}

TEST(SavedState, EveryKeyStringIsWrittenOnlyInTheCatalogue) {
  const std::set<std::string> keys = CatalogueKeys();
  // Without these checks an unreadable catalogue or an empty file list would leave the loops
  // nothing to test, and the test would pass.
  ASSERT_GE(keys.size(), 29u) << "the catalogue was not read";
  ASSERT_TRUE(keys.count("skinUnlocked") && keys.count("coins") && keys.count("PlayTime"));
  const std::vector<std::filesystem::path> files = GameSources();
  ASSERT_GT(files.size(), 20u);
  // Reaching the store by a key string of one's own bypasses the catalogue as well.
  const std::regex directStore("Prefs::(HasKey|Get|Set|DeleteKey|DeleteAll|Save)");
  for (const auto& file : files) {
    if (file == "frame/saved_state.h" || file == "frame/saved_state.cpp") continue;
    const std::string text = ReadText(std::filesystem::path(COORAVEL_SOURCE_DIR) / file);
    for (const std::string& key : keys) {
      // The quotes are part of the search, so an identifier such as saved::coins does not count;
      // only the literal "coins" does.
      EXPECT_EQ(text.find('"' + key + '"'), std::string::npos) << file << " names the key \"" << key << '"';
    }
    EXPECT_FALSE(std::regex_search(text, directStore)) << file << " uses the store directly";
  }
}

TEST(SavedState, FreshStoreReadsTheAbsentValues) {
  engine::ScopedPrefs prefs;
  EXPECT_EQ(saved::Get(saved::coins), 0);
  EXPECT_EQ(saved::Get(saved::currentLevelNumber), 0);
  EXPECT_EQ(saved::Get(saved::lastLevelUnlocked), 0);
  EXPECT_EQ(saved::Get(saved::stars), "");
  EXPECT_EQ(saved::Get(saved::shotsOn), 1);
  EXPECT_EQ(saved::Get(saved::musicOn), 1);
  EXPECT_EQ(saved::Get(saved::currentSkin), 0);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor1Video), 1);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor3Video), 3);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor3_1Video), 3);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor5Video), 5);
  // Reading an absent value must not write it, so the key is still missing after the reads above.
  EXPECT_FALSE(saved::Has(saved::shotsOn));
}

TEST(SavedState, OnlyZeroTurnsSoundOff) {
  engine::ScopedPrefs prefs;
  saved::Set(saved::shotsOn, 1);
  EXPECT_EQ(saved::Get(saved::shotsOn), 1);
  saved::Set(saved::shotsOn, 0);
  EXPECT_EQ(saved::Get(saved::shotsOn), 0);
}

TEST(SavedState, KeysWithAnotherTypeReadAsAbsent) {
  engine::ScopedPrefs prefs;
  // The key holds text, so the integer read falls back to 5, the value for an absent key, instead
  // of converting or returning 0.
  engine::Prefs::SetString("watchesLeftFor5Video", "five");
  EXPECT_EQ(saved::Get(saved::watchesLeftFor5Video), 5);
  EXPECT_EQ(saved::SkinUnlockedKey(18), "skinUnlocked18");
}

TEST(SavedState, StoredCountersReadWithinTheirRange) {
  engine::ScopedPrefs prefs;
  // Pairs a raw stored number with what a typed read must make of it: 9 watches left of at most 5
  // read as 5, and -7 coins read as 0.
  struct Case {
    saved::IntKey key;
    int32_t stored, read;
  };
  const Case cases[] = {
      {saved::coins, 2147483645, saved::kMaxCoins},
      {saved::coins, -7, 0},
      {saved::coins, saved::kMaxCoins, saved::kMaxCoins},
      {saved::watchesLeftFor5Video, 9, 5},
      {saved::watchesLeftFor1Video, -1, 0},
      {saved::gamesStarted, -3, 0},
      {saved::feedingScore, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    // Written straight to the store, so the out-of-range number is really there when Get reads it.
    engine::Prefs::SetInt(c.key.name, c.stored);
    EXPECT_EQ(saved::Get(c.key), c.read) << c.key.name << " stored as " << c.stored;
  }
  // A step from the top stays at the top instead of wrapping round.
  EXPECT_EQ(saved::AddWithin(saved::gamesStarted, saved::kMaxCount, 1), saved::kMaxCount);
  // Adding 10 would end 8 above the maximum, and 5 - 10 would give -5; both stop at the nearer end
  // of the range.
  EXPECT_EQ(saved::AddWithin(saved::coins, saved::kMaxCoins - 2, 10), saved::kMaxCoins);
  EXPECT_EQ(saved::AddWithin(saved::coins, 5, -10), 0);
}

}  // namespace
