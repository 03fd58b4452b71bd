#pragma once
// Keeps its object upright in the world however its parents turn (labels and
// shadows on a spinning fruit).

#include "engine/core/object.h"

class DoNotRotate : public engine::Component {
 protected:
  // After every update, so a parent turned this frame is already accounted for.
  void LateUpdate() override { transform().SetRotation(0); }
};
