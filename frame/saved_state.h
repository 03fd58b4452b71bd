#pragma once
// The catalogue of every stored setting the game keeps: key, type and what an
// absent key reads as. Key names are part of the stored format; game code names
// a key only through this catalogue, never as a string of its own.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace saved {

struct IntKey {
  std::string_view name;
  int32_t absent;
  bool cloud;  // carried by the cloud save
  // The values a read gives: a stored value outside (a damaged store, a pack made elsewhere)
  // reads as the nearer end, so no counter read from the store can overflow on its next step.
  int32_t min = std::numeric_limits<int32_t>::min();
  int32_t max = std::numeric_limits<int32_t>::max();
};
struct FloatKey {
  std::string_view name;
  float absent;
  bool cloud;
};
struct StringKey {
  std::string_view name;
  bool cloud;  // absent reads as ""
};

// The most coins a player can hold: a gain beyond it is cut off there (the balance saturates).
inline constexpr int32_t kMaxCoins = 999'999'999;
// The top of a count that only grows (games started, screenshots, scores).
inline constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

// Progress and economy.
inline constexpr IntKey coins{"coins", 0, true, 0, kMaxCoins};
inline constexpr IntKey currentLevelNumber{"currentLevelNumber", 0, true};
inline constexpr IntKey lastLevelUnlocked{"lastLevelUnlocked", 0, true};
inline constexpr StringKey stars{"stars", true};
inline constexpr IntKey update04Shown{"update04Shown", 0, false};
inline constexpr IntKey sharingGifted{"sharingGifted", 0, false};
inline constexpr IntKey rate12Shown{"rate12Shown", 0, false};
inline constexpr IntKey rate32Shown{"rate32Shown", 0, false};
// Settings: absent means on.
inline constexpr IntKey shotsOn{"shotsOn", 1, false};
inline constexpr IntKey musicOn{"musicOn", 1, false};
// Birds.
inline constexpr IntKey currentSkin{"currentSkin", 0, true};
inline constexpr std::string_view kSkinUnlockedPrefix =
    "skinUnlocked";  // + skin index in decimal, 1..count-1
inline constexpr IntKey watchesLeftFor1Video{"watchesLeftFor1Video", 1, true, 0, 1};
inline constexpr IntKey watchesLeftFor3Video{"watchesLeftFor3Video", 3, false, 0, 3};
inline constexpr IntKey watchesLeftFor3_1Video{"watchesLeftFor3_1Video", 3, false, 0, 3};
inline constexpr IntKey watchesLeftFor5Video{"watchesLeftFor5Video", 5, true, 0, 5};
inline constexpr IntKey couldBuyEver{"couldBuyEver", 0, false};
// Extra modes.
inline constexpr IntKey feedingScore{"feedingScore", 0, true, 0, kMaxCount};
inline constexpr IntKey footballScore{"footballScore", 0, false, 0, kMaxCount};
// Online services.
inline constexpr IntKey gamesStarted{"gamesStarted", 0, false, 0, kMaxCount};
inline constexpr FloatKey userTimePlayed{"userTimePlayed", 0.0f, false};
inline constexpr IntKey lastTimeRewardedDB{"lastTimeRewardedDB", 0, false, 0, kMaxCount};
inline constexpr IntKey seriesLengthDB{"seriesLengthDB", 0, false, 0, kMaxCount};
inline constexpr IntKey ScreenShotNumber{"ScreenShotNumber", 0, false, 0, kMaxCount};
// Identity and play time.
inline constexpr IntKey UnderAge{"UnderAge", 0, false};
inline constexpr StringKey PlayerIdCard{"PlayerIdCard", false};
inline constexpr StringKey PlayerName{"PlayerName", false};
inline constexpr StringKey LastDateTime{"LastDateTime", false};
inline constexpr FloatKey PlayTime{"PlayTime", 0.0f, false};

// The per-skin unlock key, "skinUnlocked" + index.
std::string SkinUnlockedKey(int skinIndex);
// The per-skin unlock flags (int, absent means locked).
bool HasSkinUnlocked(int skinIndex);
int32_t GetSkinUnlocked(int skinIndex);
void SetSkinUnlocked(int skinIndex, int32_t value);

bool Has(const IntKey& key);
bool Has(const FloatKey& key);
bool Has(const StringKey& key);
// The stored value (an int kept within the key's range), or the key's absent value.
int32_t Get(const IntKey& key);
// value + delta kept within the key's range: counters saturate instead of overflowing.
int32_t AddWithin(const IntKey& key, int32_t value, int64_t delta);
float Get(const FloatKey& key);
std::string Get(const StringKey& key);
// Sets in memory; the write to disk is WriteToDisk() (the callers that must, call it).
void Set(const IntKey& key, int32_t value);
void Set(const FloatKey& key, float value);
void Set(const StringKey& key, std::string_view value);
// Writes every stored setting to disk; false (logged by the store) when that failed.
// Only the writers that must reach the disk at once call it (coins, progress, the sound
// toggles, the worn and unlocked skins, the Feeding best, the daily bonus, a cloud
// restore); every other key rides along with the next of those writes.
bool WriteToDisk();
// WriteToDisk(), and everything written so far made safe against a power cut too (one disk
// sync; a plain write survives a kill or crash, not a power cut). Called at the moments a
// player would hate to lose: a level's end, a purchase or unlock, a daily-prize claim, the
// identity verdict, a reset, the window losing focus and quitting.
bool WriteToDiskAndSync();
// Forgets every key (the settings screen's reset); the caller writes to disk after.
void DeleteAll();

}  // namespace saved
