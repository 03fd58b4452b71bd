#pragma once
// The feeding mode's display: the score and the combo, each played in by its animator when
// it changes, the fire button that covers the field and the home button over it.

#include "engine/core/object.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"

#include <cstdint>

class FeedingHud : public engine::Component {
 public:
  static constexpr int32_t kTopComboState = 8;  // "Base Layer.Combo8" plays for 8 and above

  engine::Ref<engine::ui::Text> scoreText, combo;
  int32_t currentComboLevel = 0;  // what is shown
  int32_t currentScore = 0;

  void Combo(int32_t level);
  // The fire button.
  void Shoot();
  // The home button: leaves for the start screen, as the back key does.
  void Home();

 protected:
  void Update() override;
};
