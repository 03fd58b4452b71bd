/*
 * Resolves an element's rectangle through its parents: each layout is built from the parent's, up
 * to the root canvas, whose scale factor turns canvas units into pixels. ComputeLayout uses the
 * cache in a RectTransform when there is one, so the recursion ends early at an ancestor whose
 * cache is current. The setters write the layout data and raise one shared version number, which
 * makes every cached layout stale at once.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Bumped by every change that can move an element; a cached layout from an older
// version, another frame or another screen size is computed again.
uint64_t gLayoutVersion = 1;

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

UiLayout ComputeUncached(const GameObject& object) {
  UiLayout out;
  // A canvas nested under another fails this test, because RootCanvasOf returns the top-most one;
  // it is then laid out like any other child.
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && RootCanvasOf(object) == canvas) {
    const float s = canvas->scaleFactor();
    out.canvas = canvas;
    // The root's frame starts at its lower-left corner, not at a pivot. With a scale factor of 2,
    // canvas point (100, 50) lands on pixel (200, 100).
    out.rect = {{0, 0}, canvas->size()};
    out.toScreen = {s, 0, 0, s, 0, 0, 0};
    return out;
  }
  const Transform* parent = object.transform().parent();
  if (!parent) return out;
  const UiLayout p = ComputeLayout(*parent->gameObject());
  if (!p.canvas) return out;

  out.canvas = p.canvas;
  Vector2 pivotPos;
  if (const auto* rt = object.GetComponent<RectTransform>()) {
    const Vector2 parentSize = p.rect.size();
    const Vector2 span = rt->anchorMax() - rt->anchorMin();
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of -20, the width is 400 -
    // 20 = 380. When both anchors coincide, sizeDelta is the size itself.
    const Vector2 size = Mul(parentSize, span) + rt->sizeDelta();
    // The reference point lies between the anchors at the pivot's fraction. In the same example,
    // with the parent's min at -400 and a pivot of 0.5, it is -400 + 800 * 0.5 = 0.
    const Vector2 anchorRef = p.rect.min + Mul(parentSize, rt->anchorMin() + Mul(span, rt->pivot()));
    pivotPos = anchorRef + rt->anchoredPosition();
    // Keeps the pivot at the origin: width 380 with a pivot of 0.25 runs from -95 to 285.
    out.rect = {-Mul(rt->pivot(), size), Mul(Vector2{1, 1} - rt->pivot(), size)};
  } else {
    out.rect = p.rect;  // fills the parent, sharing its frame
  }
  const Transform& t = object.transform();
  const Vector3 local = t.localPosition();
  out.toScreen = p.toScreen * Affine::TRS({pivotPos.x + local.x, pivotPos.y + local.y, 0}, t.localRotation(),
                                          t.localScale());
  return out;
}

}  // namespace

Rect UiLayout::screenRect() const {
  const Vector2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
  // Starts from a real corner, since starting from zero would stretch the bounds to the screen
  // origin. All four corners are needed because a rotation can make any of them the outermost.
  Rect r{toScreen.Apply(corners[0]).xy(), toScreen.Apply(corners[0]).xy()};
  for (const Vector2& c : corners) {
    const Vector2 p = toScreen.Apply(c).xy();
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  }
  return r;
}

bool UiLayout::ContainsScreenPoint(Vector2 screen) const {
  if (!canvas) return false;
  const float det = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing: covers no pixel
  // Testing in the element's own frame respects rotation, which the box from screenRect would not.
  // The determinant check has to come first, as a collapsed matrix has no inverse.
  return rect.Contains(toScreen.Inverse().Apply(screen).xy());
}

// Position 10, size 100 and pivot 0.25 give an offsetMin of 10 - 25 = -15 and an offsetMax of 10 +
// 75 = 85.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  InvalidateLayouts();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  InvalidateLayouts();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  InvalidateLayouts();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  InvalidateLayouts();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  InvalidateLayouts();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  InvalidateLayouts();
}

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  // The pivot moves by the share of the change that keeps the upper-right corner still. Raising
  // offsetMin from -15 to -5 in the example above gives size 90 and position 17.5, and offsetMax
  // stays 17.5 + 67.5 = 85.
  anchoredPosition_ += Mul(delta, Vector2{1, 1} - pivot_);
  InvalidateLayouts();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  sizeDelta_ += delta;
  anchoredPosition_ += Mul(delta, pivot_);
  InvalidateLayouts();
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
  InvalidateLayouts();
}

// The reference points at the member cache, so a later recomputation changes what the caller sees
// through it.
const UiLayout& RectTransform::layout() const {
  const Engine& engine = Engine::Current();
  if (cachedFrame_ != engine.frameCount() || cachedVersion_ != gLayoutVersion ||
      cachedWidth_ != engine.screenWidth() || cachedHeight_ != engine.screenHeight()) {
    cached_ = ComputeUncached(*gameObject());
    cachedFrame_ = engine.frameCount();
    cachedVersion_ = gLayoutVersion;
    cachedWidth_ = engine.screenWidth();
    cachedHeight_ = engine.screenHeight();
  }
  return cached_;
}

void RectTransform::InvalidateLayouts() { ++gLayoutVersion; }

UiLayout ComputeLayout(const GameObject& object) {
  if (const auto* rt = object.GetComponent<RectTransform>()) return rt->layout();
  return ComputeUncached(object);
}

Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  }
  return found;
}

}  // namespace engine::ui
