#pragma once
// The boot scene's only component: brings up the persistent managers its scene names
// (the advertising and online managers), then loads the level scene.

#include "engine/core/object.h"

#include <vector>

class EmptyStart : public engine::Component {
 public:
  // Each makes one manager. The scene's builder fills the list: the managers live on
  // floors above this one, which this component must not know.
  std::vector<void (*)()> managers;

 protected:
  void Start() override;
};
