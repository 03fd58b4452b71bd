/*
 * Turns an Escape press into a click of the Button on the same object, leaving the key untaken
 * when that button cannot be pressed.
 */
#include "engine/ui/back_key.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"

namespace engine::ui {

void BackKey::Update() {
  if (!Input::GetKeyDown(Key::Escape)) return;
  Button* button = GetComponent<Button>();
  if (button == nullptr || !button->IsInteractable() || !button->isActiveAndEnabled()) return;
  Engine::Current().input().TakeKeyDown(Key::Escape);
  button->onClick.Invoke();
}

}  // namespace engine::ui
