#pragma once
// The price badge of a card in the skins list: it rides on a bone of the pictured bird,
// so it bobs with the bird's idle. Sits on a child of the bird's interface object, whose
// frame is the skeleton's frame scaled to canvas units.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>

class PriceTag : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::ui::Text> label;       // the price, or the videos still to watch
  engine::Ref<engine::ui::Image> coinIcon;   // shown with a price
  engine::Ref<engine::ui::Image> videoIcon;  // shown with a count of videos
  engine::Ref<engine::SkeletonAnimation> bird;
  std::string bone = "body";
  engine::Vector2 offset;  // canvas units from the bone, in the bird's frame

  void ShowPrice(int price);
  void ShowVideos(int videosLeft);
  // Moves the tag onto the bone's present pose.
  void Follow();

 protected:
  void LateUpdate() override { Follow(); }
};
