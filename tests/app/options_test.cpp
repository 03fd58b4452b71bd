#include "app/options.h"

#include <gtest/gtest.h>

namespace {

TEST(AppOptions, ParsesEveryFlag) {
  const ParseResult r = ParseAppOptions({"--data-dir", "/tmp/x", "--config", "c.json", "--headless",
                                         "--frames", "120", "--fixed-dt", "0.016", "--seed", "-7"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.configFile, "c.json");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_DOUBLE_EQ(r.options.fixedDt, 0.016);
  ASSERT_TRUE(r.options.seed.has_value());
  EXPECT_EQ(*r.options.seed, -7);
}

TEST(AppOptions, BadFlagsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
      {{"--frames", "-1"}, "--frames takes a whole number of frames, not '-1'"},
      {{"--fixed-dt", "0"}, "--fixed-dt takes seconds between 0 and 1, not '0'"},
      {{"--fixed-dt", "abc"}, "--fixed-dt takes seconds between 0 and 1, not 'abc'"},
      {{"--seed", "99999999999"}, "--seed takes a 32-bit whole number, not '99999999999'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAppOptions(c.args).error, c.error);
}

}  // namespace
