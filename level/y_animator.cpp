/*
 * Offsets from the fixed rest position each frame, so the object cannot drift.
 */
#include "level/y_animator.h"

#include "engine/core/engine.h"

#include <cmath>

void YAnimator::Update() {
  passedTime += engine::Time::deltaTime() * speed;
  transform().SetLocalPosition(restPosition_ + engine::Vector3::up() * (yOffset * std::sin(passedTime)));
}
