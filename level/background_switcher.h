#pragma once
// The level scene's background. Minimal stand-in to be filled in: choosing the picture
// for a fruit kind and fog is not built yet.

#include "frame/base_scene_manager.h"
#include "level/level.h"

class BackgroundSwitcher : public BaseSceneManager<BackgroundSwitcher> {
 public:
  void SetBackground(Level::FruitType /*fruitType*/, bool /*hasFog*/) {}
};
