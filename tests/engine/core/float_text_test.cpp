// Floats to text and back: the shortest text reads back exactly, and only a whole decimal
// number is read (what the command line's seconds and the stored settings rely on).

#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FloatText, ShortestTextReadsBackExactly) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.0f, "0"}, {1800.5f, "1800.5"}, {0.1f, "0.1"}, {-2.25f, "-2.25"}, {1e10f, "1e+10"}};
  for (const auto& c : cases) {
    const std::string text = engine::ShortestFloatText(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
  }
}

TEST(FloatText, OnlyAWholeDecimalNumberIsRead) {
  const struct {
    const char* text;
    bool read;
    double value;
  } cases[] = {{"0.5", true, 0.5}, {"-2", true, -2},    {"1e-3", true, 1e-3}, {"", false, 0},
               {"+1", false, 0},   {" 1", false, 0},    {"1 ", false, 0},     {"0x10", false, 0},
               {"1.5s", false, 0}, {"1e999", false, 0}, {".", false, 0}};
  for (const auto& c : cases) {
    double out = 42;
    EXPECT_EQ(engine::ParseDoubleText(c.text, out), c.read) << '"' << c.text << '"';
    EXPECT_EQ(out, c.read ? c.value : 42) << '"' << c.text << "\" must leave the number alone when refused";
  }
}

}  // namespace
