#pragma once
// Starts every flame animation under its object each time it is switched on, each at
// its own random point of the loop so that neighbouring flames do not flicker in step.

#include "engine/core/object.h"

class Fire : public engine::Component {
 public:
  static constexpr const char* kAnimation = "animation";

 protected:
  void OnEnable() override;
};
