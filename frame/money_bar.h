#pragma once
// The coin counter of the level scene and its gain animations. Minimal stand-in to be
// filled in (text, colour, the coin count shown); the gain animations are already real.

#include "engine/core/object.h"
#include "engine/ui/animator.h"
#include "frame/base_scene_manager.h"

class MoneyBar : public BaseSceneManager<MoneyBar> {
 public:
  engine::Ref<engine::ui::Animator> animator;

  void PlusOne() { Play("Base Layer.OneWormEaten"); }
  void PlusThree() { Play("Base Layer.ThreeWormsEaten"); }
  void PlusFive() { Play("Base Layer.FiveWormsEaten"); }
  void PlusTen() { Play("Base Layer.TenWormsEaten"); }

 private:
  void Play(const char* state) {
    if (animator) animator->Play(state);
  }
};
