/*
 * Fades a graphic by its groups' alpha without changing its stored colour.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

Color Graphic::EffectiveColor() const {
  Color c = color;
  c.a *= CanvasGroup::EffectiveAlpha(*gameObject());
  return c;
}

}  // namespace engine::ui
