/*
 * Switches a badge between a coin price and a count of videos, which share one label, and moves it
 * after its bone in every LateUpdate.
 */
#include "menus/price_tag.h"

#include "engine/ui/rect_transform.h"

#include <string>

namespace {

void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

void PriceTag::ShowPrice(int price) {
  if (label) label->text = std::to_string(price);
  SetShown(coinIcon, true);
  SetShown(videoIcon, false);
}

void PriceTag::ShowVideos(int videosLeft) {
  if (label) label->text = std::to_string(videosLeft);
  SetShown(coinIcon, false);
  SetShown(videoIcon, true);
}

void PriceTag::Follow() {
  engine::SkeletonAnimation* picture = bird.get();
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!picture || !picture->valid() || !rect) return;
  const engine::Bone* b = picture->skeleton().FindBone(bone);
  if (!b) return;
  const engine::Skeleton& skeleton = picture->skeleton();
  // Both scales apply to the bone's position: x 10 at picture scale 0.5 and skeleton scale -1
  // gives -5, before the offset is added.
  const engine::Vector2 at{b->world.x * picture->scale * skeleton.scale.x,
                           b->world.y * picture->scale * skeleton.scale.y};
  rect->SetAnchoredPosition(at + offset);
}
