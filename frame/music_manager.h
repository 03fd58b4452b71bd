#pragma once
// The persistent background-music manager: one of two looping sources (normal or fog
// music) plays at a time, chosen per level, and both follow the pitch that the freeze
// and fire effects ask for.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "frame/base_game_manager.h"

#include <string_view>

class MusicManager : public BaseGameManager<MusicManager> {
 public:
  static constexpr std::string_view kManagerName = "MusicManager";

  // Set by the manager's template, each on its own child object: the active object is
  // the one playing. Either may be missing; then that music is simply not heard.
  engine::Ref<engine::AudioSource> music;
  engine::Ref<engine::AudioSource> fogmusic;

  // Both sources, so that a switch of music mid-effect keeps the effect's pitch.
  void SetPitch(float value);
  float pitch() const { return pitch_; }
  // Picks fog or normal music for the level that starts (the level run says which); a
  // loop that is already the right one keeps playing from where it is.
  void LevelStarted(bool fog);

 private:
  float pitch_ = 1;
};
