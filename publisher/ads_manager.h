#pragma once
// The persistent advertising manager. Minimal stand-in to be filled in (the ad service,
// banners): no rewarded video can be shown yet, so every request reports no reward.

#include "frame/base_game_manager.h"

#include <functional>
#include <string_view>

class AdsManager : public BaseGameManager<AdsManager> {
 public:
  static constexpr std::string_view kManagerName = "AdsManager";

  void ShowVideo(const std::function<void(bool)>& completion) {
    if (completion) completion(false);
  }
};
