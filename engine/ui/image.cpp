/*
 * Works out how much of an image its fill amount leaves visible, as a cropped rectangle or a sweep
 * angle.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

Rect Image::FilledRect(const Rect& local) const {
  if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return local;
  Rect r = local;
  // A 200-wide rectangle at fill 0.25 keeps 50 units: against min.x for origin 0, against max.x
  // for any other value.
  if (fillMethod == FillMethod::Horizontal) {
    const float w = local.width() * fillAmount_;
    if (fillOrigin == 0) {
      r.max.x = local.min.x + w;
    } else {
      r.min.x = local.max.x - w;
    }
  } else {
    const float h = local.height() * fillAmount_;
    if (fillOrigin == 0) {
      r.max.y = local.min.y + h;
    } else {
      r.min.y = local.max.y - h;
    }
  }
  return r;
}

float Image::RadialSweepDegrees() const {
  if (type != ImageType::Filled || fillMethod != FillMethod::Radial360) return 360;
  // A fill of 0.25 sweeps 90 degrees.
  return fillAmount_ * 360.0f;
}

}  // namespace engine::ui
