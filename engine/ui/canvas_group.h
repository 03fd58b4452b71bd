#pragma once
// A panel's group settings that apply to everything under it: a shared alpha,
// whether its controls react, and whether it stops the pointer at all.

#include "engine/core/object.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Products and conjunctions over the enabled groups on the object and its parents.
  static float EffectiveAlpha(const GameObject& object);
  static bool IsInteractable(const GameObject& object);
  static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace engine::ui
