#pragma once
// The all-levels-passed screen. Minimal stand-in to be filled in (its click sound and
// look): its one button already leaves for the start screen.

#include "engine/core/object.h"

class GamePassed : public engine::Component {
 public:
  void MainMenu();
};
