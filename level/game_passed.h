#pragma once
// The screen shown after the last level is won, instead of a level 260: its one button
// goes back to the start screen.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

class GamePassed : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> click;

  void MainMenu();
};
