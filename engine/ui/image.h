#pragma once
// A named procedural sprite on an interface element, drawn whole or filled
// (radially from the top, or along one axis) by a fill amount.

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <string>

namespace engine::ui {

enum class ImageType { Simple, Filled };
// Radial360 sweeps clockwise (or counter-clockwise) from straight up; Horizontal
// grows from the left (origin 0) or right (1); Vertical from the bottom (0) or top (1).
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;  // the name of a procedural sprite the renderer draws
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; a value that is not a number counts as 0.
  void SetFillAmount(float amount);

  // The part of `local` that is drawn by the linear fill methods (all of it for a
  // simple image or a radial fill).
  Rect FilledRect(const Rect& local) const;
  // The angle a radial fill covers, in degrees from straight up in its direction
  // (360 when the image is not radially filled).
  float RadialSweepDegrees() const;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine::ui
