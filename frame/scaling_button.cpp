#include "frame/scaling_button.h"

#include "engine/core/engine.h"

void ScalingButton::Awake() { startScale = transform().localScale(); }

void ScalingButton::OnPointerDown(const engine::PointerEvent&) { pointerDown = true; }
void ScalingButton::OnPointerUp(const engine::PointerEvent&) { pointerDown = false; }
void ScalingButton::OnPointerExit(const engine::PointerEvent&) { pointerDown = false; }

void ScalingButton::Update() {
  const float dt = engine::Time::deltaTime();
  if (pointerDown) {
    downTimer = downTimer < kPressDepth ? downTimer + dt : kPressDepth;
  } else {
    downTimer = downTimer > 0 ? downTimer - dt : 0;
  }
  // The timer is one frame late to clamp, as the press feels; the scale never overshoots.
  const float depth = downTimer < 0 ? 0 : (downTimer > kPressDepth ? kPressDepth : downTimer);
  transform().SetLocalScale(startScale * (1 - depth));
}
