#pragma once
// The coin counter of the level scene: the balance as a number, refreshed every frame,
// and a short gain animation for 1, 3, 5 or 10 coins.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "frame/base_scene_manager.h"

class MoneyBar : public BaseSceneManager<MoneyBar> {
 public:
  engine::Ref<engine::ui::Text> coins;
  // Plays the "MoneyBar" controller's gain states on the bar.
  engine::Ref<engine::ui::Animator> animator;

  // The end screen shows the bar on a light panel and asks for dark digits.
  void SetTextColor(engine::Color textColor);

  void PlusOne() { Play("Base Layer.OneWormEaten"); }
  void PlusThree() { Play("Base Layer.ThreeWormsEaten"); }
  void PlusFive() { Play("Base Layer.FiveWormsEaten"); }
  void PlusTen() { Play("Base Layer.TenWormsEaten"); }

 protected:
  void Update() override;

 private:
  void Play(const char* state) {
    if (animator) animator->Play(state);
  }
};
