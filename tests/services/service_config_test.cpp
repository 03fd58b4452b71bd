/*
 * Checks how JSON text becomes the services' settings, without starting a server. The defaults are
 * read first, because parsing starts from them: a member given in the text replaces its default
 * and the others stay. Parsing yields either a config or an error text, and the refusal table
 * compares that text in full, so a change of wording in the parser has to be made here too.
 */
#include "services/server/service_config.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceConfig, DefaultsAnswerValidWithEverySwitchOff) {
  const auto c = services::DefaultServiceConfig();
  EXPECT_EQ(c.clockOffsetS, 0);
  EXPECT_TRUE(c.holders.empty());
  EXPECT_EQ(c.requestDeadlineMs, 10000);
  EXPECT_EQ(c.connectionsPerPeer, 64);
  EXPECT_TRUE(c.allowedOrigins.empty());  // no other page may read the replies
  EXPECT_EQ(c.switchState["status"], "1");
  EXPECT_EQ(c.switchState["gameid"], "1028");
  EXPECT_EQ(c.switchState["platid"], "1117");
  // A switch's state is kept as text holding an integer, the form the parser also demands, so it
  // is compared with "0" and not with a number.
  for (const char* n : {"1002", "1011", "1014"}) EXPECT_EQ(c.switchState["data"][n]["status"], "0") << n;
}

TEST(ServiceConfig, GivenMembersReplaceTheirDefaults) {
  const auto r = services::ParseServiceConfig(R"({
    "clock_offset_s": -86400,
    "switch_state": {"status": "0", "data": {"1011": {"status": "1"}}},
    "holders": {"11010519491231002X": "张三"},
    "request_deadline_ms": 1500,
    "connections_per_peer": 3,
    "allowed_origins": ["http://127.0.0.1:8000", "https://play.example.org"]
  })");
  // Stops here when parsing failed, since the lines below dereference the config, and prints the
  // parser's own reason.
  ASSERT_TRUE(r.config.has_value()) << r.error;
  EXPECT_EQ(r.config->clockOffsetS, -86400);
  EXPECT_EQ(r.config->switchState["status"], "0");
  EXPECT_EQ(r.config->switchState["gameid"], "1028");   // kept
  // Members of "switch_state" merge one by one, but "data" does not merge any deeper. The defaults
  // hold 1002, 1011 and 1014; giving only 1011 leaves a single switch.
  EXPECT_EQ(r.config->switchState["data"].size(), 1u);  // "data" is replaced whole
  EXPECT_EQ(r.config->holders.at("11010519491231002X"), "张三");
  EXPECT_EQ(r.config->requestDeadlineMs, 1500);
  EXPECT_EQ(r.config->connectionsPerPeer, 3);
  EXPECT_EQ(r.config->allowedOrigins,
            (std::vector<std::string>{"http://127.0.0.1:8000", "https://play.example.org"}));
}

TEST(ServiceConfig, RefusesWrongShapes) {
  struct Case {
    const char* text;
    const char* error;
  };
  constexpr const char* kBadOrigin =
      "s: key \"allowed_origins\" must hold origins such as \"https://example.org:8000\" (a scheme, a host, "
      "an "
      "optional port)";
  // Each text holds one mistake, so the expected message can come from that alone. Several values
  // probe a limit or a type: 50 is below the minimum of 100, "1000" would be in range but is text,
  // and 99999999999 seconds is over 3,000 years. 18446744073709551615 is the largest unsigned
  // 64-bit number, which would turn into -1 if it were narrowed to a signed type before the range
  // check.
  const Case cases[] = {
      {R"({"port": 1})", "s: unknown key \"port\""},
      {R"({"clock_offset_s": 1.5})",
       "s: key \"clock_offset_s\" must be a whole number of seconds within a century"},
      {R"({"clock_offset_s": 99999999999})",
       "s: key \"clock_offset_s\" must be a whole number of seconds within a century"},
      {R"({"switch_state": {"status": 1}})", "s: key \"switch_state\" member \"status\" must be a string"},
      {R"({"switch_state": {"status": "on"}})",
       "s: key \"switch_state\" member \"status\" must be text holding an integer"},
      {R"({"switch_state": {"colour": "x"}})", "s: key \"switch_state\" has no member \"colour\""},
      {R"({"switch_state": {"data": {"1002": {"status": 1}}}})",
       "s: key \"switch_state\" switch \"1002\" must be {\"status\": \"<integer>\"}"},
      {R"({"holders": {"1": 2}})", "s: key \"holders\" the name of a number must be a string"},
      {R"({"allowed_origins": "*"})", "s: key \"allowed_origins\" must be a list of origins"},
      {R"({"allowed_origins": ["*"]})", kBadOrigin},
      {R"({"allowed_origins": ["http://127.0.0.1:8000/"]})", kBadOrigin},  // a path is not an origin
      {R"({"allowed_origins": ["127.0.0.1:8000"]})", kBadOrigin},
      {R"({"allowed_origins": [8000]})", kBadOrigin},
      {R"(nope)", "s: not valid JSON"},
      {R"({"request_deadline_ms": 50})",
       "s: key \"request_deadline_ms\" must be a whole number from 100 to 600000"},
      {R"({"request_deadline_ms": "1000"})",
       "s: key \"request_deadline_ms\" must be a whole number from 100 to 600000"},
      {R"({"connections_per_peer": 0})",
       "s: key \"connections_per_peer\" must be a whole number from 1 to 4096"},
      {R"({"connections_per_peer": 18446744073709551615})",
       "s: key \"connections_per_peer\" must be a whole number from 1 to 4096"},
  };
  for (const auto& c : cases) {
    // The second argument names the source of the text and comes back as the "s: " that leads each
    // expected message.
    const auto r = services::ParseServiceConfig(c.text, "s");
    EXPECT_FALSE(r.config.has_value()) << c.text;
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace
