#pragma once
// A screen-space interface root: its rectangle is the whole screen, measured in
// canvas units that a CanvasScaler on the same object relates to pixels.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace engine::ui {

class Graphic;

class Canvas : public Component {
 public:
  // Canvases draw in ascending sort order (the later-created on top when equal);
  // the last drawn is the first hit by the pointer.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas rectangle's size in canvas units.
  Vector2 size() const;

  // Enabled canvases on active objects, in draw order.
  static const std::vector<Canvas*>& ActiveInDrawOrder();
  // Enabled graphics on active objects under this canvas, in draw order (a parent
  // before its children, siblings in order). Fills `out` (cleared first).
  void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Relates canvas units to screen pixels. With ScaleWithScreenSize the canvas keeps
// the reference resolution's width (match 0), height (match 1) or a blend between
// them, taken in logarithmic space so that halving and doubling weigh the same.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode() const { return mode_; }
  Vector2 referenceResolution() const { return reference_; }
  float matchWidthOrHeight() const { return match_; }
  float scaleFactor() const { return constantScale_; }

  void SetUiScaleMode(ScaleMode mode);
  void SetReferenceResolution(Vector2 reference);
  void SetMatchWidthOrHeight(float match);  // clamped to [0, 1]
  void SetScaleFactor(float scale);         // ConstantPixelSize only; must be > 0

  float ScaleFor(int screenWidth, int screenHeight) const;

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 reference_{1080, 1920};
  float match_ = 0;
  float constantScale_ = 1;
};

}  // namespace engine::ui
