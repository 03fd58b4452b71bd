#pragma once
// UTF-8 helpers for text typed by the player: counting code points, removing the
// last one, cutting to a limit, and dropping bytes that are not valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Number of code points in valid UTF-8 text.
size_t Length(std::string_view text);
// Removes the last code point (all of its bytes); does nothing on empty text.
void PopBack(std::string& text);
// The first `maxCodePoints` code points of valid UTF-8 text.
std::string_view Prefix(std::string_view text, size_t maxCodePoints);
// A copy keeping only well-formed sequences (no overlongs, surrogates or values above
// U+10FFFF); with singleLine, control characters (tabs, line breaks) are dropped too.
std::string Sanitize(std::string_view text, bool singleLine = false);

// How `before` became `after` as an edit at the end: `erase` code points taken off, then `append`
// added (a change in the middle erases back to it; both texts valid UTF-8).
struct EndEdit {
  size_t erase = 0;
  std::string append;
};
EndEdit Difference(std::string_view before, std::string_view after);

}  // namespace engine::utf8
