#pragma once
// One edge of the feeding play field: a trigger zone that reports every grain reaching it.

#include "engine/core/object.h"

class Border : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component* other) override;
};
