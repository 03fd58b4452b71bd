#pragma once
// How a piece of text is laid out and coloured on a canvas. Sizes are in the units of
// the space it is drawn in (world units, pixels or canvas units).

#include "engine/core/math.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 32;  // em height
  Color color = Color::white();
  // Where the anchor sits on the text's box, and how lines align inside it.
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  float wrapWidth = 0;  // 0: break only at '\n'
  float outlineWidth = 0;
  Color outlineColor = Color::black();
};

}  // namespace engine
