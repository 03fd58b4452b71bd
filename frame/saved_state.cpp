/*
 * Maps the catalogue's typed keys onto engine::Prefs, passing each key's absent value along for
 * numbers. Int reads and AddWithin enforce a key's range, while the setters store what they are
 * given.
 */
#include "frame/saved_state.h"

#include "engine/store/prefs.h"

#include <algorithm>

namespace saved {

using engine::Prefs;

// Index 3 gives "skinUnlocked3"; the index is not checked here.
std::string SkinUnlockedKey(int skinIndex) {
  return std::string(kSkinUnlockedPrefix) + std::to_string(skinIndex);
}

bool HasSkinUnlocked(int skinIndex) { return Prefs::HasKey(SkinUnlockedKey(skinIndex)); }
int32_t GetSkinUnlocked(int skinIndex) { return Prefs::GetInt(SkinUnlockedKey(skinIndex), 0); }
void SetSkinUnlocked(int skinIndex, int32_t value) { Prefs::SetInt(SkinUnlockedKey(skinIndex), value); }

bool Has(const IntKey& key) { return Prefs::HasKey(key.name); }
bool Has(const FloatKey& key) { return Prefs::HasKey(key.name); }
bool Has(const StringKey& key) { return Prefs::HasKey(key.name); }

// A key stored with another type reads as absent too, so a damaged store never
// turns into nonsense values.
int32_t Get(const IntKey& key) { return std::clamp(Prefs::GetInt(key.name, key.absent), key.min, key.max); }

// The sum is made in 64 bits and clamped before narrowing. For coins, 999,999,990 plus 25 gives
// 999,999,999, and 10 minus 30 gives 0.
int32_t AddWithin(const IntKey& key, int32_t value, int64_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + delta, key.min, key.max));
}
float Get(const FloatKey& key) { return Prefs::GetFloat(key.name, key.absent); }
std::string Get(const StringKey& key) { return Prefs::GetString(key.name); }

// An out-of-range value is stored as it is; only the next Get brings it back within range.
void Set(const IntKey& key, int32_t value) { Prefs::SetInt(key.name, value); }
void Set(const FloatKey& key, float value) { Prefs::SetFloat(key.name, value); }
void Set(const StringKey& key, std::string_view value) { Prefs::SetString(key.name, value); }

bool WriteToDisk() { return Prefs::Save(); }
bool WriteToDiskAndSync() { return Prefs::SaveAndSync(); }
void DeleteAll() { Prefs::DeleteAll(); }

}  // namespace saved
