// The routes answer pages from other origins: every reply allows them, and a preflight is answered.

#include "services/server/reference_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

// Runs the real routes on a loopback server for each test, with the server on its own thread and
// the client calls on the test's.
class CrossOrigin : public ::testing::Test {
 protected:
  void SetUp() override {
    // The routes take their clock as a function; this one stands still at noon UTC on 15 June
    // 2024.
    services::AddRoutes(server_, services::ServiceConfig{}, [] { return int64_t{1718452800}; });
    // Binding comes before the thread starts, so the port is known here and a failed bind ends
    // SetUp with no thread running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // Listening blocks until the server is stopped, hence the thread. The wait after it keeps a
    // test from sending requests before the server runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // Stopping makes the listening call return, so the join can finish. TearDown also runs after a
    // failed SetUp, when there is no thread to join; destroying one still joinable would terminate
    // the program.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(CrossOrigin, RepliesAllowEveryOrigin) {
  httplib::Client client("127.0.0.1", port_);
  const httplib::Headers page = {{"Origin", "http://127.0.0.1:8000"}};
  const auto time = client.Get("/time.php", page);
  // A result without a reply is false and must not be dereferenced.
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  EXPECT_EQ(time->get_header_value("Access-Control-Allow-Origin"), "*");
  // Refusals too: the page must be able to read why.
  const auto repeated =
      client.Post("/verified/input.php", page, "a=1&a=2", "application/x-www-form-urlencoded");
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->status, 400);
  EXPECT_EQ(repeated->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST_F(CrossOrigin, APreflightIsAnswered) {
  httplib::Client client("127.0.0.1", port_);
  const httplib::Headers preflight = {{"Origin", "http://127.0.0.1:8000"},
                                      {"Access-Control-Request-Method", "POST"},
                                      {"Access-Control-Request-Headers", "content-type"}};
  const auto reply = client.Options("/s/SwitchingState.aspx", preflight);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 204);
  EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(reply->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  // The search is case-sensitive: the request says "content-type", the reply must spell it
  // "Content-Type".
  EXPECT_NE(reply->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
}

}  // namespace
