// Pages of another origin read the replies only when the settings name their origin: the web game
// is served from the services' own origin, and any other page the player opens must not read an
// identity answer.

#include "services/server/cross_origin.h"

#include "tests/support/local_http_server.h"

#include "services/server/reference_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

constexpr const char* kNamed = "http://127.0.0.1:8000";

class CrossOrigin : public ::testing::Test {
 protected:
  static void Routes(httplib::Server& server) {
    services::ServiceConfig config;
    config.allowedOrigins = {kNamed};
    services::AddRoutes(server, config, [] { return int64_t{1718452800}; });
  }
  void SetUp() override { ASSERT_GT(server_.port(), 0); }

  test_support::LocalHttpServer server_{Routes};
  const int port_ = server_.port();
};

TEST_F(CrossOrigin, OnlyANamedOriginMayReadTheReplies) {
  httplib::Client client("127.0.0.1", port_);
  struct Case {
    const char* origin;
    const char* allowed;  // what the reply allows
  };
  const Case cases[] = {
      {kNamed, kNamed},
      {"http://127.0.0.1:8001", ""},  // another port is another origin
      {"https://evil.example", ""},
      {"null", ""},
  };
  for (const Case& c : cases) {
    const httplib::Headers page = {{"Origin", c.origin}};
    const auto identity = client.Get("/php2/IDVerification.php?cardno=11010519491231002X&name=x", page);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->status, 200);
    EXPECT_EQ(identity->get_header_value("Access-Control-Allow-Origin"), c.allowed) << c.origin;
    EXPECT_EQ(identity->get_header_value("Vary"), "Origin");
    // Refusals too: a named page must be able to read why, another page not even that.
    const auto repeated =
        client.Post("/verified/input.php", page, "a=1&a=2", "application/x-www-form-urlencoded");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->status, 400);
    EXPECT_EQ(repeated->get_header_value("Access-Control-Allow-Origin"), c.allowed) << c.origin;
  }
  // A request of the services' own origin (no Origin header, as a page's own GET) is answered plainly.
  const auto own = client.Get("/time.php");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 200);
  EXPECT_FALSE(own->has_header("Access-Control-Allow-Origin"));
}

TEST_F(CrossOrigin, APreflightIsAnsweredForANamedOriginOnly) {
  httplib::Client client("127.0.0.1", port_);
  const auto preflight = [&](const char* origin) {
    return client.Options("/s/SwitchingState.aspx", {{"Origin", origin},
                                                     {"Access-Control-Request-Method", "POST"},
                                                     {"Access-Control-Request-Headers", "content-type"}});
  };
  const auto named = preflight(kNamed);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->status, 204);
  EXPECT_EQ(named->get_header_value("Access-Control-Allow-Origin"), kNamed);
  EXPECT_NE(named->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  EXPECT_NE(named->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
  const auto other = preflight("https://evil.example");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Methods"));
}

TEST(Origin, TextIsAnOriginOnlyWithSchemeHostAndAtMostAPort) {
  for (const char* good : {"http://127.0.0.1:8000", "https://example.org", "http://[::1]:8443"})
    EXPECT_TRUE(services::IsOrigin(good)) << good;
  for (const char* bad : {"*", "", "http://", "ftp://example.org", "https://example.org/", "https://a b",
                          "https://example.org/path", "http://:80"})
    EXPECT_FALSE(services::IsOrigin(bad)) << bad;
}

}  // namespace
