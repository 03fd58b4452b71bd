#pragma once
// The level scene's interface frame: on tall screens the canvas keeps its width and the
// controls' frame moves in from the top and bottom edges, clear of notches and bars.

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "frame/base_scene_manager.h"

class UI : public BaseSceneManager<UI> {
 public:
  // Canvas units of the 1080x1920 reference; a top offset is measured downwards.
  static constexpr float kTallTopOffset = -100, kTallBottomOffset = 250;
  static constexpr float kTopOffset = 0, kBottomOffset = 170;

  engine::Ref<engine::ui::RectTransform> uiMargins;  // frames the screen's controls

  void UpdateMargins();

 protected:
  void Awake() override { UpdateMargins(); }
};
