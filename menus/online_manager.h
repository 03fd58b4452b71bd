#pragma once
// The persistent game-services manager. Minimal stand-in to be filled in (achievements,
// leaderboards, cloud save, network time): the hooks the level run calls do nothing yet.

#include "frame/base_game_manager.h"

#include <cstdint>
#include <string_view>

class OnlineManager : public BaseGameManager<OnlineManager> {
 public:
  static constexpr std::string_view kManagerName = "OnlineManager";

  void GameStartedAchievement() {}
  void LevelPassedAchievement(int32_t /*level*/) {}
  void ReportStars(int32_t /*total*/) {}
  void SaveToGP() {}
};
