#pragma once
// The persistent skins and weapons manager: the 22 bird skins, which are unlocked, the
// worn skin and the weapon it carries, the rewarded-video counters, kept in the stored
// settings.

#include "frame/base_game_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The weapon a skin carries; it changes the bird's animations and what a bad peck does.
enum WeaponType : int32_t {
  WT_Beak = 0,
  WT_Rifle = 1,
  WT_Pistol = 2,
  WT_ShotGun = 3,
  WT_Knife = 4,
};

// The part of the bird's animation names that names the weapon ("run_" + stem,
// "run_" + stem + "_attack", "idle_" + stem ...); empty for the beak.
std::string_view WeaponStem(WeaponType weapon);

class SkinManager : public BaseGameManager<SkinManager> {
 public:
  static constexpr std::string_view kManagerName = "SkinManager";

  static constexpr int32_t skinsCount = 22;
  // The skins unlocked by rewarded videos rather than coins.
  static constexpr int32_t skinFor1Video = 2;
  static constexpr int32_t skinFor3Video = 12;
  static constexpr int32_t skinFor5Video = 4;
  static constexpr int32_t skinFor3_1Video = 14;

  // ---- set by the manager's template, one entry per skin id
  std::vector<std::string> animationNames;  // the skin's name in the bird's skeleton
  std::vector<int32_t> prices;              // coins; unused for the video skins

  // Fills the state from the stored settings; runs when the manager is made.
  void LoadFromSaves();

  // The weapon of a skin, by its skin name alone (an unknown id means the beak).
  WeaponType GetWeaponType(int32_t skinNumber) const;
  WeaponType GetCurrentWeaponType() const { return weaponType; }
  // "" for an id outside 0..21.
  const std::string& GetAnimationName(int32_t skinNumber) const;
  int32_t GetCurrentSkin() const { return currentSkin; }
  const std::string& GetCurrentSkinName() const { return GetAnimationName(currentSkin); }
  bool IsSkinUnlocked(int32_t n) const;
  // Unlocks skin n, rewrites every unlock key, writes to disk and asks for a cloud save.
  void UnlockSkin(int32_t n);
  // Wears skin n and writes the choice to disk at once.
  void SetCurrentSkin(int32_t n);
  // Buys coin skin n with the player's coins and wears it. The coins, the unlock and the
  // choice reach the disk in one write, so a kill at any moment loses neither the coins
  // nor the bird. False (nothing changes) for a skin owned, a video skin, or too few coins.
  bool BuySkin(int32_t n);
  int32_t GetSkinPrice(int32_t n) const;
  int32_t GetUnlockedSkinsAmount() const;
  // True once for each new highest skin the coins can buy (the "birds" button's alert).
  bool CanBuyNewBird();
  // The videos still to watch for video skin n (2, 4, 12, 14); -1 for any other id.
  int32_t GetVideosLeftForVideoSkin(int32_t n) const;
  // One rewarded video watched for video skin n, written to disk at once; the last one
  // unlocks it.
  void VideoWatchedForVideoSkin(int32_t n);
  // An unlocked id, uniformly at random from the shared generator.
  int32_t GetRandomUnlockedSkin() const;

  static bool IsVideoSkin(int32_t n) {
    return n == skinFor1Video || n == skinFor3Video || n == skinFor5Video || n == skinFor3_1Video;
  }

 protected:
  void Awake() override;

 private:
  static bool InRange(int32_t n) { return n >= 0 && n < skinsCount; }
  // The counter field of a video skin, or nullptr (for const and non-const alike).
  template <class Self>
  static auto* VideoCounter(Self& self, int32_t n) {
    decltype(&self.watchesLeftFor1Video) counter = nullptr;
    if (n == skinFor1Video) counter = &self.watchesLeftFor1Video;
    if (n == skinFor3Video) counter = &self.watchesLeftFor3Video;
    if (n == skinFor5Video) counter = &self.watchesLeftFor5Video;
    if (n == skinFor3_1Video) counter = &self.watchesLeftFor3_1Video;
    return counter;
  }
  // Pads or cuts the template's lists to one entry per skin, so every lookup is in range.
  void CheckTemplate();
  // The state changes without the write to disk, for the operations that write once.
  void StoreUnlocked(int32_t n);
  void StoreCurrent(int32_t n);

  int32_t currentSkin = 0;
  std::array<bool, skinsCount> skinsUnlocked{};
  int32_t watchesLeftFor1Video = 1;
  int32_t watchesLeftFor3Video = 3;
  int32_t watchesLeftFor5Video = 5;
  int32_t watchesLeftFor3_1Video = 3;
  WeaponType weaponType = WT_Beak;
};
