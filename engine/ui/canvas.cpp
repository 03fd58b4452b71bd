/*
 * Keeps the list of enabled canvases, orders the root ones for drawing and hit tests, and converts
 * between pixels and canvas units. Canvases enter and leave the shared registry through OnEnable
 * and OnDisable, and ActiveInDrawOrder filters and sorts it on request. Sizes come from the screen
 * divided by the scale that a CanvasScaler on the same object computes. Each setter that stores a
 * value here also invalidates the layouts, which depend on it.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Canvases that are enabled on active objects, in the order they became so.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

// Depth first, adding an object's own graphics before its children's. An inactive object cuts off
// its whole subtree. Canvases met on the way are not treated specially, so a nested one's
// sortingOrder has no effect here.
void Collect(const GameObject& object, std::vector<Graphic*>& out) {
  if (!object.activeSelf() || object.isDestroying()) return;
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->isDestroying()) out.push_back(g);
  }
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i)->gameObject(), out);
}

}  // namespace

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  RectTransform::InvalidateLayouts();
}

float Canvas::scaleFactor() const {
  const Engine& engine = Engine::Current();
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    return scaler->ScaleFor(engine.screenWidth(), engine.screenHeight());
  }
  return 1;
}

Vector2 Canvas::size() const {
  const Engine& engine = Engine::Current();
  const float s = scaleFactor();
  return {static_cast<float>(engine.screenWidth()) / s, static_cast<float>(engine.screenHeight()) / s};
}

// Returns one shared list that the next call clears and refills, so do not hold the reference or
// call this again while iterating over it.
const std::vector<Canvas*>& Canvas::ActiveInDrawOrder() {
  static std::vector<Canvas*> order;
  order.clear();
  for (Canvas* c : Registry()) {
    // A canvas inside another one is laid out and drawn as part of its root.
    if (!c->isDestroying() && RootCanvasOf(*c->gameObject()) == c) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->instanceId() < b->instanceId();
  });
  return order;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
  out.clear();
  Collect(*gameObject(), out);
}

void Canvas::OnEnable() {
  Registry().push_back(this);
  RectTransform::InvalidateLayouts();
}

void Canvas::OnDisable() {
  std::erase(Registry(), this);
  RectTransform::InvalidateLayouts();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  RectTransform::InvalidateLayouts();
}

void CanvasScaler::SetReferenceResolution(Vector2 reference) {
  // Written as a negated test so that NaN, which fails every comparison, is rejected too. ScaleFor
  // divides by both components.
  if (!(reference.x > 0 && reference.y > 0)) {
    Log::Warning("CanvasScaler: reference resolution must be positive; kept the previous one");
    return;
  }
  reference_ = reference;
  RectTransform::InvalidateLayouts();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::isnan(match) ? 0.0f : math::Clamp01(match);
  RectTransform::InvalidateLayouts();
}

void CanvasScaler::SetScaleFactor(float scale) {
  // Zero must not get through, because Canvas::size divides by the scale.
  if (!(scale > 0)) {
    Log::Warning("CanvasScaler: scale factor must be positive; kept the previous one");
    return;
  }
  constantScale_ = scale;
  RectTransform::InvalidateLayouts();
}

// With a reference of 1080 x 1920 and a screen of 2160 x 1920, the logarithms are 1 and 0: match 0
// gives scale 2, match 1 gives 1, and match 0.5 gives 2^0.5, about 1.41.
float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  // Raising the size to at least 1 keeps the logarithm finite when the screen reports zero.
  const float logWidth = std::log2(static_cast<float>(std::max(1, screenWidth)) / reference_.x);
  const float logHeight = std::log2(static_cast<float>(std::max(1, screenHeight)) / reference_.y);
  return std::exp2(math::LerpUnclamped(logWidth, logHeight, match_));
}

}  // namespace engine::ui
