#pragma once
// Floating-point numbers to and from text without locale: the shortest text that reads back as
// the same float, and a strict reader of a whole text.

#include <string>
#include <string_view>

namespace engine {

// "0", "1800.5", "1e+10".
std::string ShortestFloatText(float value);

// The whole text as a decimal number ("0.5", "-2", "1e-3"); false, with out unchanged, for
// anything else (empty, a sign "+", spaces, trailing characters, hexadecimal).
bool ParseDoubleText(std::string_view text, double& out);

}  // namespace engine
