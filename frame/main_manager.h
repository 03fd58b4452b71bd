#pragma once
// The global manager: the coin balance (shown to the player as worms) and the routing
// value that tells a freshly loaded scene which panel to open.

#include "frame/base_game_manager.h"

#include <cstdint>
#include <string_view>

// How the next scene is entered.
enum RestartType : int32_t {
  RT_None = 0,
  RT_Skins = 1,
  RT_Gameplay = 2,
  RT_Levels = 3,
  RT_Feeding = 4,
  RT_Football = 5,
};

class MainManager : public BaseGameManager<MainManager> {
 public:
  static constexpr std::string_view kManagerName = "MainManager";

  int32_t GetCoins() const { return coins; }
  // Adds coins, plays the money bar's gain animation for 1, 3, 5 or 10, and writes the
  // balance to disk at once. Nothing happens for 0 or less. The balance stops at
  // saved::kMaxCoins.
  void CoinsEarned(int32_t earned);
  // The caller checks beforehand that the balance suffices.
  void CoinsSpent(int32_t spent);
  // Like CoinsSpent, but leaves the write to disk to the caller, for a purchase whose
  // coins and goods must reach the disk in the same write.
  void CoinsSpentUnsaved(int32_t spent);
  // Returns the value set by the last Restart and resets it, so a second call in the
  // same scene returns RT_None.
  RestartType GetCurrentRestartType();
  // The value the next GetCurrentRestartType will return, leaving it in place.
  static RestartType PendingRestartType() { return currentRestartType; }
  // Leaves the current scene: normal time and music pitch, then the scene for the value.
  void Restart(RestartType restartType);
  // Reads the balance from the stored settings again (when the manager is made, and after a
  // cloud restore replaced it).
  void LoadFromSaves();

 protected:
  void Awake() override;

 private:
  int32_t coins = 0;
  // Static so that it survives the scene load between Restart and the next scene's start.
  static inline RestartType currentRestartType = RT_None;
};
