#pragma once
// In a browser, typing goes through a real text box of the page (input methods, paste, a phone's
// keyboard): this keeps that box focused, placed and filled in step with the focused input field,
// and hands its edits back to the game as input. Elsewhere it does nothing.

#include "engine/present/text_entry.h"

namespace engine {

class BrowserTextEntry {
 public:
  // After each frame: tells the page what changed since the last call.
  void Sync(const PlayArea& area);

 private:
  TextEntryView shown_;
};

}  // namespace engine
