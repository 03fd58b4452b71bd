#pragma once
// A pressable interface control: calls its on-click listeners when a press and
// release land on it, and shows a pressed or disabled tint meanwhile.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerEnterHandler,
               public PointerExitHandler,
               public PointerClickHandler {
 public:
  bool interactable = true;
  Callbacks<> onClick;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The graphic the tint applies to; the Graphic on the same object when not set.
  Ref<Graphic> targetGraphic;

  // Interactable itself and not switched off by a CanvasGroup above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_ && inside_; }
  // The tint the renderer multiplies targetGraphic's colour by.
  Color tint() const;
  Graphic* graphic() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void OnDisable() override { pressed_ = inside_ = false; }

 private:
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace engine::ui
