#pragma once
// Put on a text label: when the label starts, its English key (its own text, or
// `str` when the text is empty) is replaced by the text in the current language.

#include "engine/core/object.h"
#include "engine/ui/text.h"

#include <string>

class TextTranslate : public engine::Component {
 public:
  std::string str;  // the key shown when the label has no text of its own
  engine::Ref<engine::ui::Text> text;

 protected:
  void Start() override;
};
