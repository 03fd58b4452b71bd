#pragma once
// A one-line text entry: focused by a click (or Tab from the field before it), it takes
// the text typed, pasted or edited in the platform's text element while focused (UTF-8, so Chinese names
// work) and shows a blinking caret after it; Backspace removes the last character, Return (which also
// submits) or a press elsewhere ends the edit, Tab and Shift+Tab move to the next field.

#include "engine/core/object.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The field's frame, and the sprite it shows while the field has focus (its own sprite
  // otherwise): where typing goes shows at a glance, not only by the blinking caret.
  Ref<Image> frameImage;
  std::string focusedSprite;
  Callbacks<const std::string&> onValueChanged;
  Callbacks<const std::string&> onEndEdit;
  // Return pressed in the field: the player means the form is done (after onEndEdit).
  Callbacks<const std::string&> onSubmit;

  // The caret shown after the text while focused, on for half of every second.
  static constexpr std::string_view kCaret = "|";
  static constexpr double kCaretPeriod = 1.0;  // seconds of real time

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
  // The enabled fields, in the order they were enabled (what a platform's text element may stand in for).
  static const std::vector<InputField*>& enabledFields();

  // Appends typed or pasted text as far as the limit allows (the caret is always at the end).
  void Insert(std::string_view utf8);
  // Removes the last character, whole.
  void Backspace();

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void Start() override { SyncLabels(); }
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetTextInternal(std::string value);
  void SyncLabels();
  // The next (or previous) interactable field on screen, in build order, wrapping round.
  InputField* Neighbour(bool backwards) const;

  std::optional<std::string> frameSprite_;  // the frame's own sprite, kept while focused
  bool caretShown_ = false;
  double focusTime_ = 0;  // real time of the focus, so the caret starts on

  std::string text_;
  uint64_t pressedFrame_ = UINT64_MAX;  // the frame a press last landed on this field
};

}  // namespace engine::ui
