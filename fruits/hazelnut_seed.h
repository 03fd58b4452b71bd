#pragma once
// A hazelnut in a shell that opens and closes like the pistachio's; the nut itself is what
// a cleared ring flings away.

#include "engine/core/object.h"
#include "fruits/pistachio_seed.h"

class HazelnutSeed : public PistachioSeed {
 public:
  // Marks the nut taken and hands over its own object: a cleared ring carries the real nut off.
  engine::GameObject* TakeSeed() override;
  float GetRadius() override { return 0.3f; }
};
