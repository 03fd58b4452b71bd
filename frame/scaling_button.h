#pragma once
// Shrinks a button while it is held: to 90 % of its scale over 0.1 s, and back as
// fast once the pointer lets go or leaves it.

#include "engine/core/math.h"
#include "engine/core/object.h"

class ScalingButton : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerExitHandler {
 public:
  static constexpr float kPressDepth = 0.1f;  // seconds to full shrink, and the shrink fraction

  engine::Vector3 startScale{1, 1, 1};  // the local scale at creation
  bool pointerDown = false;
  float downTimer = 0;  // seconds, 0 to kPressDepth

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;
};
