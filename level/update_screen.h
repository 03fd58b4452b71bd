#pragma once
// The update notice: each time it opens, its signs pop in and then idle.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"

#include <vector>

class UpdateScreen : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SkeletonAnimation>> signs;  // screen-space "sign" rigs

 protected:
  void OnEnable() override;
};
