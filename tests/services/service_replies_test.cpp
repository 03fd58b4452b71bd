/*
 * Feeds literal reply bodies to the three readers that turn a service's answer into typed values,
 * with no network involved. The identity and switch readers give back an optional reply and an
 * error text, and the tests demand a text with each refusal; the time reader gives a bare
 * optional. The cases fix how strict the readers are about JSON types, nesting and number range.
 */
#include "services/replies/service_replies.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

TEST(ServiceReplies, IdentityReplyShapes) {
  struct Case {
    const char* body;
    std::optional<int> result;  // nullopt: refused
    int age;
  };
  // 4294967296 is 2^32: cut to 32 bits it would become 0 and pass for a match, so it has to be
  // refused.
  const Case cases[] = {
      {R"({"result":0,"age":18})", 0, 18},
      {R"({"age":17,"result":0,"extra":"x"})", 0, 17},
      {R"({"result":3})", 3, 0},  // no age needed when there is no match
      {R"({"result":3,"age":"x"})", 3, 0},
      {R"({"result":0})", std::nullopt, 0},  // a match must say the age
      {R"({"result":0,"age":18.0})", std::nullopt, 0},
      {R"({"result":0,"age":"18"})", std::nullopt, 0},
      {R"({"result":"0","age":18})", std::nullopt, 0},
      {R"({"result":4294967296})", std::nullopt, 0},
      {R"([{"result":0,"age":18}])", std::nullopt, 0},
      {R"("{\"result\":0,\"age\":18}")", std::nullopt, 0},
      {"<html>502</html>", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto r = services::ReadIdentityReply(c.body);
    ASSERT_EQ(r.reply.has_value(), c.result.has_value()) << c.body << " " << r.error;
    if (c.result) {
      EXPECT_EQ(r.reply->result, *c.result) << c.body;
      // For result 3 the age is left unchecked, since the reader accepts such a reply even when
      // its age is malformed.
      if (*c.result == 0) {
        EXPECT_EQ(r.reply->age, c.age) << c.body;
      }
    } else {
      EXPECT_FALSE(r.error.empty()) << c.body;
    }
  }
}

TEST(ServiceReplies, SwitchStateMustBeEncodedTwice) {
  // The outer JSON value is a string whose text is JSON again, so it takes two parses; the numbers
  // inside are text as well, so "1" has to become 1.
  const auto ok = services::ReadSwitchStateReply(
      R"("{\"status\":\"1\",\"data\":{\"1011\":{\"status\":\"1\"},\"1002\":{\"status\":\"0\"}}}")");
  ASSERT_TRUE(ok.reply.has_value()) << ok.error;
  EXPECT_EQ(ok.reply->status, 1);
  EXPECT_TRUE(ok.reply->hasData);
  EXPECT_EQ(ok.reply->switches, (std::map<std::string, int32_t>{{"1002", 0}, {"1011", 1}}));

  const auto noData = services::ReadSwitchStateReply(R"("{\"status\":\"1\"}")");
  ASSERT_TRUE(noData.reply.has_value());
  EXPECT_FALSE(noData.reply->hasData);

  for (const char* bad : {
           R"({"status":"1"})",                    // encoded once
           R"("{\"status\":1}")",                  // a number, not text
           R"("{\"status\":\"yes\"}")",            //
           R"("{\"data\":{}}")",                   // no status
           R"("{\"status\":\"1\",\"data\":[]}")",  //
           R"("{\"status\":\"1\",\"data\":{\"1011\":{\"status\":1}}}")",
           R"("[1]")",
       }) {
    const auto r = services::ReadSwitchStateReply(bad);
    EXPECT_FALSE(r.reply.has_value()) << bad;
    EXPECT_FALSE(r.error.empty()) << bad;
  }
}

TEST(ServiceReplies, TimeIsDecimalSecondsFittingInt32) {
  // The trailing newline is accepted, while the next value, 2^32, lies above the int32 limit of
  // 2147483647.
  EXPECT_EQ(services::ReadTimeReply("1718452800\n"), 1718452800);
  EXPECT_FALSE(services::ReadTimeReply("4294967296"));
  EXPECT_FALSE(services::ReadTimeReply("1718452800.5"));
  EXPECT_FALSE(services::ReadTimeReply("{\"time\":1}"));
}

}  // namespace
