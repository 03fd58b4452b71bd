#pragma once
// Rectangle layout of interface elements: anchors, pivot, anchored position and
// size delta relative to the parent's rectangle, resolved to screen pixels
// (origin bottom-left, like pointer input) under the element's canvas.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <cstdint>

namespace engine::ui {

class Canvas;

// An axis-aligned rectangle.
struct Rect {
  Vector2 min, max;

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an element sits. The element's own frame has its origin at its pivot and
// is measured in canvas units; toScreen maps that frame to screen pixels.
struct UiLayout {
  Canvas* canvas = nullptr;  // none: the element is not under a canvas
  Rect rect;                 // the element's rectangle in its own frame
  Affine toScreen;

  // Axis-aligned bounds of the rectangle on screen, in pixels.
  Rect screenRect() const;
  bool ContainsScreenPoint(Vector2 screen) const;
};

// The element's layout data. The object's Transform still applies on top, in the
// element's frame: its local position is an extra offset in canvas units (what an
// animator moves), its rotation and scale turn and scale about the pivot.
// An object under a canvas without a RectTransform fills its parent's rectangle.
class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  // Distance of the lower-left corner from the lower-left anchor, and of the
  // upper-right corner from the upper-right anchor (a top margin is offsetMax.y < 0).
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Moving one edge keeps the opposite edge where it is.
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Fills the parent's rectangle exactly.
  void Stretch();

  // The layout, computed on first use in a frame and kept until the frame ends or a
  // layout value changes (see InvalidateLayouts).
  const UiLayout& layout() const;
  Rect screenRect() const { return layout().screenRect(); }

  // Forgets every cached layout. Changes made through RectTransform, Canvas and
  // CanvasScaler do this themselves; code that moves an element's Transform in the
  // middle of a frame and needs the new rectangle in that frame calls it.
  static void InvalidateLayouts();

 private:
  friend UiLayout ComputeLayout(const GameObject& object);
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  mutable UiLayout cached_;
  mutable uint64_t cachedFrame_ = UINT64_MAX, cachedVersion_ = 0;
  mutable int cachedWidth_ = 0, cachedHeight_ = 0;
};

// The layout of any object (cached when it has a RectTransform). An object under
// no canvas gets a layout whose canvas is none.
UiLayout ComputeLayout(const GameObject& object);
// The canvas an object belongs to: the top-most Canvas among it and its parents.
Canvas* RootCanvasOf(const GameObject& object);

}  // namespace engine::ui
