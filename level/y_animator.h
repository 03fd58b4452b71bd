#pragma once
// Bobs its object up and down about where it stood at start (hints, floating icons).

#include "engine/core/math.h"
#include "engine/core/object.h"

class YAnimator : public engine::Component {
 public:
  float passedTime = 0;  // phase, radians
  float yOffset = 0.1f;  // amplitude, in the parent's units
  float speed = 3;       // radians per second of game time

 protected:
  void Start() override { restPosition_ = transform().localPosition(); }
  void Update() override;

 private:
  // Local, so the bobbing follows a parent that moves.
  engine::Vector3 restPosition_;
};
