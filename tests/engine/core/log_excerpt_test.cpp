/*
 * Checks that text within the byte limit comes back whole and that longer text is cut between
 * characters, with its full byte length appended.
 */
#include "engine/core/log_excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogExcerpt, ShortTextIsKeptAndLongTextIsCutWithItsLength) {
  EXPECT_EQ(engine::LogExcerpt("abc", 3), "abc");
  EXPECT_EQ(engine::LogExcerpt("", 3), "");
  EXPECT_EQ(engine::LogExcerpt("abcd", 3), "abc... (4 bytes)");
  const std::string huge(8 * 1024 * 1024, 'x');
  const std::string line = engine::LogExcerpt(huge);
  EXPECT_EQ(line, std::string(engine::kLogExcerptBytes, 'x') + "... (8388608 bytes)");
}

TEST(LogExcerpt, NeverCutsACharacterInHalf) {
  // "张" is three bytes: a cut inside it goes back to before it.
  struct Case {
    std::size_t keep;
    const char* kept;
  };
  // With 1 + 3 + 3 bytes, limits 2 and 3 fall back to 1, and 5 falls back to 4.
  const Case cases[] = {{1, "a"}, {2, "a"}, {3, "a"}, {4, "a张"}, {5, "a张"}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine::LogExcerpt("a张三", c.keep), std::string(c.kept) + "... (7 bytes)") << c.keep;
  }
}

}  // namespace
