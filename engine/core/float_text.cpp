#include "engine/core/float_text.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestFloatText(float value) {
  char text[32];
#if defined(__EMSCRIPTEN__)
  // The browser toolchain's library has no floating-point to_chars: the fewest significant
  // digits that read back exactly give the same text for the values the game writes.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
#else
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
#endif
}

bool ParseDoubleText(std::string_view text, double& out) {
#if defined(__EMSCRIPTEN__)
  // strtod takes more than from_chars does: leading spaces, a '+' and hexadecimal are refused
  // first, so both builds accept the same texts.
  if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = value;
  return true;
#else
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
#endif
}

}  // namespace engine
