#pragma once
// Base of the drawable interface elements (Text, Image): a colour and whether the
// pointer can hit it. The renderer reads their state; hit tests use their rectangles.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Graphic : public Component {
 public:
  Color color = Color::white();
  // Whether the pointer can hit this element (and so stop at it).
  bool raycastTarget = true;

  // The colour as drawn: alpha multiplied by every CanvasGroup above.
  Color EffectiveColor() const;
  UiLayout layout() const { return ComputeLayout(*gameObject()); }
};

}  // namespace engine::ui
