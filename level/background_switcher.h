#pragma once
// The full-screen backgrounds: one per fruit kind and one for fog in the level scene,
// and the backgrounds of the feeding mode, which change from level to level.

#include "engine/core/object.h"
#include "frame/base_scene_manager.h"
#include "level/level.h"

#include <cstdint>
#include <vector>

class BackgroundSwitcher : public BaseSceneManager<BackgroundSwitcher> {
 public:
  // Indexed by the Level::FruitType value; the scene starts with every one hidden.
  std::vector<engine::Ref<engine::GameObject>> backgrounds;
  std::vector<engine::Ref<engine::GameObject>> feedingBackgrounds;
  engine::Ref<engine::GameObject> fog;

  // Shows the fog background on a fog level, else the fruit's own. Nothing is hidden:
  // each level starts in a freshly loaded scene.
  void SetBackground(Level::FruitType fruit, bool isFog);
  // Shows only the feeding background for `level`, cycling through the list.
  void SetFeedingLevelBackground(int32_t level);

 protected:
  // Tall screens see more of the world (the camera grows); the pictures grow with it.
  void Awake() override;
};
