#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

Ref<InputField>& FocusedField() {
  static Ref<InputField> field;
  return field;
}

}  // namespace

void InputField::SetText(std::string_view utf8) {
  SetTextInternal(utf8::Sanitize(utf8, /*singleLine=*/true));
}

size_t InputField::length() const { return utf8::Length(text_); }

bool InputField::isFocused() const { return FocusedField().get() == this; }

InputField* InputField::focused() { return FocusedField().get(); }

void InputField::ActivateInputField() {
  if (isFocused() || !interactable || !CanvasGroup::IsInteractable(*gameObject())) return;
  if (InputField* other = focused()) other->DeactivateInputField();
  FocusedField() = this;
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  FocusedField().reset();
  onEndEdit.Invoke(text_);
}

void InputField::Insert(std::string_view utf8) {
  if (utf8.empty()) return;
  std::string clean = utf8::Sanitize(utf8, /*singleLine=*/true);
  if (clean.empty()) return;
  SetTextInternal(text_ + clean);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  std::string shorter = text_;
  utf8::PopBack(shorter);
  SetTextInternal(std::move(shorter));
}

void InputField::SetTextInternal(std::string value) {
  if (characterLimit > 0) value.resize(utf8::Prefix(value, characterLimit).size());
  if (value == text_) return;
  text_ = std::move(value);
  SyncLabels();
  onValueChanged.Invoke(text_);
}

void InputField::SyncLabels() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Text* p = placeholderComponent.get()) {
    p->text = placeholder;
    p->gameObject()->SetActive(text_.empty());
  }
}

void InputField::OnPointerDown(const PointerEvent&) { pressedFrame_ = Engine::Current().frameCount(); }

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::Update() {
  if (!isFocused()) return;
  const Engine& engine = Engine::Current();
  const InputState& input = Engine::Current().input();
  // Pointer dispatch runs before updates, so a press on this field is already known.
  if (input.pointerDown() && pressedFrame_ != engine.frameCount()) {
    DeactivateInputField();
    return;
  }
  Insert(input.textThisFrame());
  if (input.keyDown(Key::Backspace)) Backspace();
  if (input.keyDown(Key::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
  // Losing the field (a panel hidden, the scene gone) is not an edit the player ended.
  if (isFocused()) FocusedField().reset();
}

}  // namespace engine::ui
