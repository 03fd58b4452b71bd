#pragma once
// What a platform's own text element (a browser page's text box, a desktop input method's
// candidate window) must stand in step with: the focused input field's place and text, and
// where every field is, so a touch on one can open a phone's keyboard before the game has seen it.
// The game's field stays the truth; the element's edits come back as erase-and-add input.

#include "engine/core/input.h"
#include "engine/render/play_area.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pixels of the window (its drawable), origin top-left.
struct WindowRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

struct TextEntryView {
  bool focused = false;            // an input field has focus: the element should too
  WindowRect rect;                 // the focused field
  std::string text;                // the focused field's text
  std::vector<WindowRect> fields;  // every interactable field on screen, the focused one too
  bool operator==(const TextEntryView&) const = default;
};

// The view now, for a screen drawn into `area` of the window.
TextEntryView ViewTextEntry(const PlayArea& area);

// Queues the element's change from `shown` (what it held as the game last told it) to `now`.
void QueueTextElementEdit(InputState& input, std::string_view shown, std::string_view now);

}  // namespace engine
