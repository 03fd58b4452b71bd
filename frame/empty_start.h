#pragma once
// The boot scene's only component: brings up the advertising and online managers, then
// loads the level scene.

#include "engine/core/object.h"

class EmptyStart : public engine::Component {
 protected:
  void Start() override;
};
