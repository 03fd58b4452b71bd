/*
 * Keeps the player's bird skins in memory and mirrors them in the stored settings: which are
 * unlocked, which one is worn with its weapon, and how many videos each video skin still needs.
 * LoadFromSaves fills that state when the manager wakes, and lookups then read the members rather
 * than the store. Changes go through StoreUnlocked and StoreCurrent, which update member and store
 * together but leave the disk write to their callers, so that one operation can group several
 * changes into one write. Coins belong to MainManager, and OnlineManager is asked for a cloud save
 * after each unlock.
 */
#include "menus/skin_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "menus/online_manager.h"

#include <algorithm>
#include <limits>

namespace {

// Skins that count as unlocked whatever the store says: the first bird and the shotgun bird.
constexpr int32_t kFreeSkin = 0;
constexpr int32_t kFreeWeaponSkin = 18;

// A skin the template gave no price cannot be bought.
constexpr int32_t kNoPrice = std::numeric_limits<int32_t>::max();

// GetAnimationName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoName;

// Where each video skin's counter is stored.
const saved::IntKey& VideoCounterKey(int32_t videoSkin) {
  switch (videoSkin) {
    case SkinManager::skinFor1Video:
      return saved::watchesLeftFor1Video;
    case SkinManager::skinFor3Video:
      return saved::watchesLeftFor3Video;
    case SkinManager::skinFor5Video:
      return saved::watchesLeftFor5Video;
    default:
      // Takes skinFor3_1Video and also any id that is not a video skin, so callers must rule those
      // out first, as VideoWatchedForVideoSkin does through VideoCounter.
      return saved::watchesLeftFor3_1Video;
  }
}

}  // namespace

std::string_view WeaponStem(WeaponType weapon) {
  switch (weapon) {
    case WT_Rifle:
      return "ak47";
    case WT_Pistol:
      return "glock";
    case WT_ShotGun:
      return "shotgun";
    case WT_Knife:
      return "knife";
    case WT_Beak:
      break;
  }
  return {};
}

void SkinManager::Awake() { LoadFromSaves(); }

void SkinManager::CheckTemplate() {
  if (animationNames.size() != static_cast<size_t>(skinsCount) ||
      prices.size() != static_cast<size_t>(skinsCount)) {
    engine::Log::Error("SkinManager template holds " + std::to_string(animationNames.size()) +
                       " skin names and " + std::to_string(prices.size()) + " prices instead of " +
                       std::to_string(skinsCount) +
                       " each; missing skins show the default look and cannot be bought");
  }
  // With 20 names and 22 prices, for example, ids 20 and 21 get empty names, which GetWeaponType
  // turns into the beak.
  animationNames.resize(static_cast<size_t>(skinsCount));
  prices.resize(static_cast<size_t>(skinsCount), kNoPrice);
}

void SkinManager::LoadFromSaves() {
  CheckTemplate();
  currentSkin = saved::Get(saved::currentSkin);
  // The fallback changes only the member; the stored value stays as it was until StoreCurrent next
  // runs.
  if (!InRange(currentSkin)) {
    engine::Log::Warning("stored currentSkin " + std::to_string(currentSkin) +
                         " is outside 0..21; wearing skin 0 instead");
    currentSkin = 0;
  }
  // Needs the range check above and the lists sized by CheckTemplate, since the weapon is derived
  // from the skin's name and is not stored itself.
  weaponType = GetWeaponType(currentSkin);

  skinsUnlocked[kFreeSkin] = true;
  for (int32_t id = 1; id < skinsCount; ++id) {
    skinsUnlocked[static_cast<size_t>(id)] =
        id == kFreeWeaponSkin || (saved::HasSkinUnlocked(id) && saved::GetSkinUnlocked(id) == 1);
  }

  // The catalogue's absent values are the full counts (1, 3, 5 and 3).
  watchesLeftFor1Video = saved::Get(saved::watchesLeftFor1Video);
  watchesLeftFor3Video = saved::Get(saved::watchesLeftFor3Video);
  watchesLeftFor5Video = saved::Get(saved::watchesLeftFor5Video);
  watchesLeftFor3_1Video = saved::Get(saved::watchesLeftFor3_1Video);
}

WeaponType SkinManager::GetWeaponType(int32_t skinNumber) const {
  const std::string& name = GetAnimationName(skinNumber);
  if (name == "army_chick") return WT_Rifle;
  if (name == "army_seagull") return WT_Pistol;
  if (name == "army_pigeon") return WT_ShotGun;
  if (name == "army_chicken") return WT_Knife;
  return WT_Beak;
}

const std::string& SkinManager::GetAnimationName(int32_t skinNumber) const {
  if (!InRange(skinNumber) || static_cast<size_t>(skinNumber) >= animationNames.size()) return kNoName;
  return animationNames[static_cast<size_t>(skinNumber)];
}

bool SkinManager::IsSkinUnlocked(int32_t n) const {
  return InRange(n) && skinsUnlocked[static_cast<size_t>(n)];
}

void SkinManager::UnlockSkin(int32_t n) {
  if (!InRange(n)) {
    engine::Log::Warning("UnlockSkin(" + std::to_string(n) + ") ignored: skin ids are 0..21");
    return;
  }
  StoreUnlocked(n);
  // An unlocked bird was paid for (videos): it survives a power cut too.
  saved::WriteToDiskAndSync();
  if (OnlineManager* online = OnlineManager::GetInstance()) online->SaveToGP();
}

// The index is not checked here: callers pass an id already known to be in range. Skin 0 has no
// key written, as loading unlocks it without asking the store.
void SkinManager::StoreUnlocked(int32_t n) {
  skinsUnlocked[static_cast<size_t>(n)] = true;
  // Every flag is rewritten, so a store that lost some keys is whole again after any unlock.
  for (int32_t id = 1; id < skinsCount; ++id)
    saved::SetSkinUnlocked(id, skinsUnlocked[static_cast<size_t>(id)] ? 1 : 0);
}

void SkinManager::SetCurrentSkin(int32_t n) {
  if (!InRange(n)) {
    engine::Log::Warning("SetCurrentSkin(" + std::to_string(n) + ") ignored: skin ids are 0..21");
    return;
  }
  StoreCurrent(n);
  saved::WriteToDisk();
}

void SkinManager::StoreCurrent(int32_t n) {
  currentSkin = n;
  weaponType = GetWeaponType(n);
  saved::Set(saved::currentSkin, n);
}

bool SkinManager::BuySkin(int32_t n) {
  if (!InRange(n) || IsSkinUnlocked(n) || IsVideoSkin(n)) return false;
  MainManager* main = MainManager::GetInstance();
  const int32_t price = GetSkinPrice(n);
  if (!main || main->GetCoins() < price) return false;
  // Coins, unlock and worn skin all change before the single write below; a write between them
  // could leave a paid price without its bird on disk.
  main->CoinsSpentUnsaved(price);
  StoreUnlocked(n);
  StoreCurrent(n);
  // A purchase survives a power cut too.
  saved::WriteToDiskAndSync();
  if (OnlineManager* online = OnlineManager::GetInstance()) online->SaveToGP();
  return true;
}

int32_t SkinManager::GetSkinPrice(int32_t n) const {
  return InRange(n) && static_cast<size_t>(n) < prices.size() ? prices[static_cast<size_t>(n)] : kNoPrice;
}

int32_t SkinManager::GetUnlockedSkinsAmount() const {
  return static_cast<int32_t>(std::count(skinsUnlocked.begin(), skinsUnlocked.end(), true));
}

// Scans from the highest id down, so "highest" means the id and not the price. If the stored id is
// 5 and the coins now cover locked skin 9, 9 is stored and the answer is true; the next call
// compares 9 with 9 and answers false. With nothing affordable the candidate is 0.
bool SkinManager::CanBuyNewBird() {
  const MainManager* main = MainManager::GetInstance();
  const int32_t coins = main ? main->GetCoins() : 0;
  int32_t highest = 0;
  for (int32_t id = skinsCount - 1; id > 0; --id) {
    if (!IsSkinUnlocked(id) && !IsVideoSkin(id) && GetSkinPrice(id) <= coins) {
      highest = id;
      break;
    }
  }
  if (saved::Get(saved::couldBuyEver) >= highest) return false;
  saved::Set(saved::couldBuyEver, highest);
  return true;
}

int32_t SkinManager::GetVideosLeftForVideoSkin(int32_t n) const {
  const int32_t* counter = VideoCounter(*this, n);
  return counter ? *counter : -1;
}

void SkinManager::VideoWatchedForVideoSkin(int32_t n) {
  int32_t* counter = VideoCounter(*this, n);
  if (!counter) return;
  *counter -= 1;
  // The counter is stored before the branch so that either write carries it. For a count of 3, the
  // first two videos store 2 and 1 and write here; the third stores 0 and UnlockSkin does the
  // writing.
  saved::Set(VideoCounterKey(n), *counter);
  // A watched video is a reward earned: it reaches the disk now, not with some later write.
  if (*counter <= 0) {
    UnlockSkin(n);
  } else {
    saved::WriteToDisk();
  }
}

int32_t SkinManager::GetRandomUnlockedSkin() const {
  // Collecting the ids first gives each unlocked skin the same chance: with 0, 2 and 18 unlocked,
  // the draw picks among three positions and not among 22 ids.
  std::vector<int32_t> unlocked;
  unlocked.reserve(static_cast<size_t>(skinsCount));
  for (int32_t id = 0; id < skinsCount; ++id) {
    if (skinsUnlocked[static_cast<size_t>(id)]) unlocked.push_back(id);
  }
  // Skin 0 is always unlocked, so the list is never empty.
  return unlocked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unlocked.size())))];
}
