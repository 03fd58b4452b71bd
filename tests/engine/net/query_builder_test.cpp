/*
 * Checks how text becomes part of a URL or a form body: byte by byte percent encoding, the
 * separator put before an added parameter, and the order of form fields. The builder and the form
 * encoder are both expected to escape what they are given, so a value cannot end its own field.
 */
#include "engine/net/query_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodeCase {
  std::string in;
  std::string out;
};

TEST(UrlEncode, EncodesEveryByteOutsideTheUnreservedSet) {
  // Encoding works on bytes, so each of the two UTF-8 characters gives three escapes. The last
  // input states its length of 3 because it begins with a zero byte, which would otherwise end the
  // literal.
  const EncodeCase cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {" ", "%20"},
      {"张三", "%E5%BC%A0%E4%B8%89"},
      {"a&b=c?d#e+f/g%h", "a%26b%3Dc%3Fd%23e%2Bf%2Fg%25h"},
      {std::string("\x00\xff\n", 3), "%00%FF%0A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::UrlEncode(c.in), c.out) << "input: " << c.in;
  }
}

TEST(QueryBuilder, TypedTextCannotAddParameters) {
  // A name that tries to smuggle a second cardno stays one value of "name".
  const std::string url = engine::QueryBuilder("https://h/p.php")
                              .Add("cardno", "110105194912310021")
                              .Add("name", "x&cardno=1#frag")
                              .Url();
  EXPECT_EQ(url, "https://h/p.php?cardno=110105194912310021&name=x%26cardno%3D1%23frag");
}

TEST(QueryBuilder, JoinsOntoAnExistingQuery) {
  struct Case {
    std::string base;
    std::string url;
  };
  // The separator depends on how the base ends: "?" without a query, "&" after an existing one,
  // and nothing extra when the base already ends in "?" or "&".
  const Case cases[] = {
      {"http://h/a", "http://h/a?k=v"},
      {"http://h/a?x=1", "http://h/a?x=1&k=v"},
      {"http://h/a?", "http://h/a?k=v"},
      {"http://h/a?x=1&", "http://h/a?x=1&k=v"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::QueryBuilder(c.base).Add("k", "v").Url(), c.url);
  }
}

TEST(EncodeForm, KeepsFieldOrderAndEncodesNamesAndValues) {
  const engine::FormFields fields = {{"gameid", "1028"}, {"plat id", "a=b"}, {"versionnumber", "1100"}};
  EXPECT_EQ(engine::EncodeForm(fields), "gameid=1028&plat%20id=a%3Db&versionnumber=1100");
  EXPECT_EQ(engine::EncodeForm({}), "");
}

}  // namespace
