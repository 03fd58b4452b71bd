#pragma once
// A one-line text entry: focused by a click, it takes the text typed or pasted
// while focused (UTF-8, so Chinese names work), Backspace removes the last
// character, Return or a press elsewhere ends the edit.

#include "engine/core/object.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui {

class InputField : public Component, public PointerDownHandler, public PointerClickHandler {
 public:
  std::string placeholder;
  // The most characters (code points) the field holds; 0 means no limit.
  size_t characterLimit = 0;
  bool interactable = true;
  // What is typed here is private (an identity number, a name): recordings keep only that
  // something was typed, never the text.
  bool sensitive = false;
  // Labels that show the text and, while it is empty, the placeholder (both optional).
  Ref<Text> textComponent;
  Ref<Text> placeholderComponent;
  Callbacks<const std::string&> onValueChanged;
  Callbacks<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cleaned of invalid bytes and line breaks, cut to the limit).
  void SetText(std::string_view utf8);
  // Number of characters (code points).
  size_t length() const;

  bool isFocused() const;
  void ActivateInputField();
  // Ends the edit: focus goes and onEndEdit hears the text.
  void DeactivateInputField();
  // The field that has focus, if any.
  static InputField* focused();

  // Appends typed or pasted text as far as the limit allows (the caret is always at the end).
  void Insert(std::string_view utf8);
  // Removes the last character, whole.
  void Backspace();

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void Start() override { SyncLabels(); }
  void Update() override;
  void OnDisable() override;

 private:
  void SetTextInternal(std::string value);
  void SyncLabels();

  std::string text_;
  uint64_t pressedFrame_ = UINT64_MAX;  // the frame a press last landed on this field
};

}  // namespace engine::ui
