/*
 * Checks the strictness of JSON parsing and of the typed readers built on it. A reader given a
 * value of another type answers with an empty optional, or a null pointer for ReadObject(),
 * instead of converting it. Numbers held in text go through separate functions with their own
 * rules. The tables pair an input with its expected result, and a failing row prints its input.
 */
#include "engine/net/json_read.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::Json;

TEST(JsonRead, ParseRefusesAnythingButOneValue) {
  EXPECT_TRUE(engine::ParseJson(" {\"a\":1} \n").has_value());
  EXPECT_TRUE(engine::ParseJson("3").has_value());
  for (const char* bad : {"", "{", "{} x", "{\"a\":}", "nul", "[1,]", "\"unterminated"}) {
    EXPECT_FALSE(engine::ParseJson(bad).has_value()) << bad;
  }
}

TEST(JsonRead, ReadIntAcceptsOnlyIntegersThatFitInt32) {
  struct Case {
    const char* json;
    std::optional<int32_t> value;
  };
  // 2147483648 is one above the int32 maximum and would wrap to -2147483648; 18446744073709551615
  // is 2^64 - 1, whose low 32 bits read as -1. The minimum is spelled -2147483647 - 1 because the
  // literal 2147483648 does not fit a 32-bit int.
  const Case cases[] = {
      {R"({"k":0})", 0},
      {R"({"k":-1})", -1},
      {R"({"k":2147483647})", 2147483647},
      {R"({"k":-2147483648})", -2147483647 - 1},
      {R"({"k":2147483648})", std::nullopt},
      {R"({"k":-2147483649})", std::nullopt},
      {R"({"k":18446744073709551615})", std::nullopt},
      {R"({"k":18.0})", std::nullopt},
      {R"({"k":1e2})", std::nullopt},
      {R"({"k":"18"})", std::nullopt},
      {R"({"k":true})", std::nullopt},
      {R"({"k":null})", std::nullopt},
      {R"({"other":1})", std::nullopt},
      {R"([1])", std::nullopt},
  };
  for (const auto& c : cases) {
    // Dereferencing the parse result requires valid JSON in the row, so a refusal here comes from
    // ReadInt() and not from the parser.
    EXPECT_EQ(engine::ReadInt(*engine::ParseJson(c.json), "k"), c.value) << c.json;
  }
}

TEST(JsonRead, TypedReadersRefuseOtherTypes) {
  const Json obj = *engine::ParseJson(R"({"s":"x","b":true,"o":{},"n":1,"t":" 42 ","u":"4x"})");
  EXPECT_EQ(engine::ReadString(obj, "s"), "x");
  EXPECT_FALSE(engine::ReadString(obj, "n"));
  EXPECT_EQ(engine::ReadBool(obj, "b"), true);
  EXPECT_FALSE(engine::ReadBool(obj, "n"));
  EXPECT_NE(engine::ReadObject(obj, "o"), nullptr);
  EXPECT_EQ(engine::ReadObject(obj, "s"), nullptr);
  EXPECT_EQ(engine::ReadIntText(obj, "t"), 42);
  EXPECT_FALSE(engine::ReadIntText(obj, "u"));
  EXPECT_FALSE(engine::ReadIntText(obj, "n"));  // a number is not text holding one
}

TEST(JsonRead, ParseInt32TextTakesDecimalWithSurroundingSpaceOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {"1700000000", 1700000000},
      {" 17\r\n", 17},
      {"+5", 5},
      {"-5", -5},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ParseInt32Text(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(JsonRead, ParseJsonInStringUnwrapsTwiceEncodedText) {
  // The outer quotes make this one JSON string, whose unescaped content {"status":"1"} is parsed
  // again.
  const auto inner = engine::ParseJsonInString(R"("{\"status\":\"1\"}")");
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(engine::ReadIntText(*inner, "status"), 1);
  EXPECT_FALSE(engine::ParseJsonInString(R"({"status":"1"})"));  // encoded only once
  // The outer string is well formed here; it is the text inside it that fails to parse.
  EXPECT_FALSE(engine::ParseJsonInString(R"("{broken")"));
}

}  // namespace
