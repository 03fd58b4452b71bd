#pragma once
// The persistent background-music manager. Minimal stand-in to be filled in (the two
// tracks, fog music, the settings toggle): it only keeps the pitch asked for.

#include "frame/base_game_manager.h"

#include <string_view>

class MusicManager : public BaseGameManager<MusicManager> {
 public:
  static constexpr std::string_view kManagerName = "MusicManager";

  void SetPitch(float pitch) { pitch_ = pitch; }
  float pitch() const { return pitch_; }
  // Chooses fog or normal music for the level about to be played (not built yet).
  void LevelStarted() {}

 private:
  float pitch_ = 1;
};
