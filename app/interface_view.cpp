#include "app/interface_view.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Below this an element counts as not drawn (a fade that has just begun, a hidden group).
constexpr float kSeenAlpha = 0.02f;
// At or above this an image hides what lies under it.
constexpr float kOpaqueAlpha = 0.99f;

bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

bool IsUnder(const engine::GameObject& o, const engine::GameObject& ancestor) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->gameObject() == &ancestor) return true;
  }
  return false;
}

}  // namespace

InterfaceView::InterfaceView() {
  for (const engine::ui::Canvas* canvas : engine::ui::Canvas::ActiveInDrawOrder())
    Collect(*canvas->gameObject());
  for (size_t i = 0; i < drawn_.size(); ++i) drawn_[i].covered = Covered(i);
}

// In the renderer's order: an object's own parts, then its children's, depth first. A rig drawn
// on the canvas (a bird on a button) shows in the element's rectangle and covers nothing.
void InterfaceView::Collect(const engine::GameObject& o) {
  if (!o.activeSelf() || o.isDestroying()) return;
  for (const auto& c : o.components()) {
    if (!c->enabled() || c->isDestroying()) continue;
    const auto* g = dynamic_cast<const engine::ui::Graphic*>(c.get());
    const auto* anim = dynamic_cast<const engine::SkeletonAnimation*>(c.get());
    const bool rig = anim && anim->screenSpace;
    if (!g && !rig) continue;
    const engine::ui::Rect rect = ScreenRect(o);
    if (rect.width() <= 0 || rect.height() <= 0) continue;
    if (rig) {
      drawn_.push_back({&o, rect, false, false});
      continue;
    }
    const float alpha = g->EffectiveColor().a;
    if (alpha < kSeenAlpha) continue;
    const auto* text = dynamic_cast<const engine::ui::Text*>(g);
    if (text && text->text.empty()) continue;
    const bool covers = dynamic_cast<const engine::ui::Image*>(g) && alpha >= kOpaqueAlpha;
    drawn_.push_back({&o, rect, covers, false});
  }
  const engine::Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i)->gameObject());
}

engine::ui::Rect InterfaceView::ScreenRect(const engine::GameObject& o) {
  return engine::ui::ComputeLayout(o).screenRect();
}

bool InterfaceView::Covered(size_t index) const {
  const Drawn& d = drawn_[index];
  for (size_t k = index + 1; k < drawn_.size(); ++k) {
    const Drawn& over = drawn_[k];
    // A child drawn on its own parent is part of the same element, not a cover.
    if (over.covers && Inside(d.rect, over.rect) && !IsUnder(*over.object, *d.object)) return true;
  }
  return false;
}

bool InterfaceView::Visible(const engine::GameObject& o) const {
  if (!o.activeInHierarchy()) return false;
  for (size_t i = 0; i < drawn_.size(); ++i) {
    if (!drawn_[i].covered && IsUnder(*drawn_[i].object, o)) return true;
  }
  return false;
}
