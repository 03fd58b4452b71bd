#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/utf8.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {
namespace {

Ref<InputField>& FocusedField() {
  static Ref<InputField> field;
  return field;
}

// The frame focus last moved in: the field that takes it must not act on the same key
// (a Tab would otherwise hop on through every field updated after it).
uint64_t& FocusFrame() {
  static uint64_t frame = UINT64_MAX;
  return frame;
}

std::vector<InputField*>& EnabledFields() {
  static std::vector<InputField*> fields;
  return fields;
}

}  // namespace

const std::vector<InputField*>& InputField::enabledFields() { return EnabledFields(); }

void InputField::OnEnable() { EnabledFields().push_back(this); }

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
  const Engine& engine = Engine::Current();
  FocusFrame() = engine.frameCount();
  focusTime_ = engine.realtimeSinceStartup();
  caretShown_ = true;
  SyncLabels();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  FocusedField().reset();
  caretShown_ = false;
  SyncLabels();
  onEndEdit.Invoke(text_);
}

InputField* InputField::Neighbour(bool backwards) const {
  std::vector<InputField*> fields;
  for (InputField* f : Engine::Current().FindObjectsOfType<InputField>()) {
    if (f == this || (f->enabled() && f->interactable && CanvasGroup::IsInteractable(*f->gameObject())))
      fields.push_back(f);
  }
  const auto at = std::find(fields.begin(), fields.end(), this);
  if (fields.size() < 2 || at == fields.end()) return nullptr;
  const size_t i = static_cast<size_t>(at - fields.begin());
  return fields[(i + (backwards ? fields.size() - 1 : 1)) % fields.size()];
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
  if (Text* t = textComponent.get()) t->text = caretShown_ ? text_ + std::string(kCaret) : text_;
  if (Text* p = placeholderComponent.get()) {
    // Focused, the hint steps aside by a blank so that the caret stands before it, not on it.
    p->text = isFocused() ? " " + placeholder : placeholder;
    // The hint stays until something is typed, focused or not: a form may open with the focus
    // already in its first field, and its hint must still be read.
    p->gameObject()->SetActive(text_.empty());
  }
  if (Image* frame = frameImage.get(); frame != nullptr && !focusedSprite.empty()) {
    if (!frameSprite_) frameSprite_ = frame->sprite;
    frame->sprite = isFocused() ? focusedSprite : *frameSprite_;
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
  if (FocusFrame() == engine.frameCount() && pressedFrame_ != engine.frameCount()) return;
  // A text element's edit: what it erased, then what it added; the limit applies to the result.
  for (size_t i = 0; i < input.erasedThisFrame() && !text_.empty(); ++i) Backspace();
  Insert(input.textThisFrame());
  if (input.keyDown(Key::Backspace)) Backspace();
  if (input.keyDown(Key::Tab)) {
    if (InputField* next = Neighbour(input.keyHeld(Key::Shift))) {
      next->ActivateInputField();
      return;
    }
  }
  if (input.keyDown(Key::Return)) {
    DeactivateInputField();
    onSubmit.Invoke(text_);
    return;
  }
  const double sinceFocus = engine.realtimeSinceStartup() - focusTime_;
  const bool caret = std::fmod(sinceFocus, kCaretPeriod) < kCaretPeriod / 2;
  if (caret != caretShown_) {
    caretShown_ = caret;
    SyncLabels();
  }
}

void InputField::OnDisable() {
  auto& fields = EnabledFields();
  fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
  // Losing the field (a panel hidden, the scene gone) is not an edit the player ended.
  if (isFocused()) FocusedField().reset();
  caretShown_ = false;
  SyncLabels();
}

}  // namespace engine::ui
