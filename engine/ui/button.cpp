/*
 * Turns pointer events into a pressed state, a tint and onClick calls, with interactability read
 * afresh each time.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(*gameObject()); }

Color Button::tint() const {
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  inside_ = true;  // a touch has no hover before it lands
}

void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }
// Leaving keeps pressed_, so sliding off a held button and back shows the pressed tint again.
void Button::OnPointerEnter(const PointerEvent&) { inside_ = true; }
void Button::OnPointerExit(const PointerEvent&) { inside_ = false; }

// Checked again here because the button or a group above it may have been switched off since the
// press.
void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace engine::ui
