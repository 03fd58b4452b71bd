#pragma once
// Forwards the pointer events that reach its object to lists of listeners, for
// elements that react to presses and releases rather than to clicks.

#include "engine/core/object.h"
#include "engine/ui/callbacks.h"

namespace engine::ui {

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerClickHandler {
 public:
  Callbacks<const PointerEvent&> onPointerDown, onPointerUp, onPointerEnter, onPointerExit, onPointerClick;

  void OnPointerDown(const PointerEvent& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(const PointerEvent& e) override { onPointerUp.Invoke(e); }
  void OnPointerEnter(const PointerEvent& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(const PointerEvent& e) override { onPointerExit.Invoke(e); }
  void OnPointerClick(const PointerEvent& e) override { onPointerClick.Invoke(e); }
};

}  // namespace engine::ui
