#pragma once
// The persistent skins and weapons manager. Minimal stand-in to be filled in (the 22
// skins, unlocking, videos): it only answers which skin and weapon are worn.

#include "frame/base_game_manager.h"

#include <cstdint>
#include <string>
#include <string_view>

// The weapon a skin carries; it changes the bird's animations and what a bad peck does.
enum WeaponType : int32_t {
  WT_Beak = 0,
  WT_Rifle = 1,
  WT_Pistol = 2,
  WT_ShotGun = 3,
  WT_Knife = 4,
};

class SkinManager : public BaseGameManager<SkinManager> {
 public:
  static constexpr std::string_view kManagerName = "SkinManager";

  std::string currentSkinName;
  WeaponType currentWeapon = WT_Beak;

  const std::string& GetCurrentSkinName() const { return currentSkinName; }
  WeaponType GetCurrentWeaponType() const { return currentWeapon; }
};
