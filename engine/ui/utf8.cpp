/*
 * Handles UTF-8 by byte pattern, without locale or library support. Sanitize decodes strictly and
 * drops whatever fails, so its output is well formed. Length, PopBack and Prefix rely on that:
 * they only tell continuation bytes from the others and validate nothing.
 */
#include "engine/ui/utf8.h"

#include <cstdint>

namespace engine::utf8 {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at text[i] and its code point, or 0.
size_t Decode(std::string_view text, size_t i, uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t n = 0;
  uint32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is rejected before its missing bytes are read.
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(b)) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

size_t Length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

void PopBack(std::string& text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if (!IsContinuation(c)) return;
  }
}

std::string_view Prefix(std::string_view text, size_t maxCodePoints) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
    // Tested only at a character's first byte, so the cut never splits one: "éa" with a limit of 1
    // keeps both bytes of "é".
    if (count == maxCodePoints) return text.substr(0, i);
    ++count;
  }
  return text;
}

std::string Sanitize(std::string_view text, bool singleLine) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = 0;
    const size_t n = Decode(text, i, cp);
    if (n == 0) {
      ++i;  // a stray byte: skip it and resynchronise on the next one
      continue;
    }
    const bool control = cp < 0x20 || cp == 0x7F;
    if (!(singleLine && control)) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

EndEdit Difference(std::string_view before, std::string_view after) {
  size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  // The shared part ends on a whole character: a character that differs in a later byte differs whole.
  while (same > 0 && same < before.size() && IsContinuation(static_cast<unsigned char>(before[same]))) --same;
  // From "é" (C3 A9) to "è" (C3 A8), the shared byte is given back, so this yields erase 1, append
  // "è".
  return {Length(before.substr(same)), std::string(after.substr(same))};
}

}  // namespace engine::utf8
