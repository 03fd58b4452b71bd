// The identity form against an in-process server that answers the way the reference services
// never do: late, with an error status, or with bodies that are not the documented reply.

#include "game_start.h"
#include "tests/support/local_http_server.h"

#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Drives the identity form of a running game against a local HTTP server whose status, body and
// timing the test chooses. A test sets the answer, Confirm sends a name and number, the server's
// handler notes the query and the request count on its own thread, and the test steps frames until
// the reply is in before it looks at the saved values, the message and the scene. The server's
// mutex guards what the two threads share.
constexpr const char* kNumber = "11010519491231002X";
constexpr const char* kName = "张三";

// Declare it before the game so that the game's client (and its connections) goes first.
class OddIdentityServer {
 public:
  // Frees a handler that is still holding its answer, so that shutting `http_` down need not wait
  // out the ten-second limit in Routes.
  ~OddIdentityServer() { Release(); }
  std::string BaseUrl() const { return http_.BaseUrl(); }
  void Answer(int status, std::string body, bool hold = false) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    hold_ = hold;
  }
  // Lets a held answer go.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      hold_ = false;
    }
    released_.notify_all();
  }
  httplib::Params Params() {
    std::lock_guard lock(mutex_);
    return params_;
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // The routes; `http_` calls them on its own thread.
  void Routes(httplib::Server& s) {
    s.Get("/php2/IDVerification.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      params_ = req.params;
      ++requests_;
      // The query and count are recorded before this wait, so a test can see that a request has
      // arrived while its answer is held. Waiting gives up the mutex, which lets Answer, Release
      // and Requests run meanwhile. After ten seconds the answer goes out even if nobody released
      // it.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return !hold_; });
      res.status = status_;
      res.set_content(body_, "application/json");
    });
  }
  std::mutex mutex_;
  std::condition_variable released_;
  bool hold_ = false;
  int status_ = 200;
  std::string body_ = R"({"result":0,"age":30})";
  httplib::Params params_;
  int requests_ = 0;
  // Stays last: it is built after the mutex and fields its handler uses, and destroyed before
  // them.
  test_support::LocalHttpServer http_{[this](httplib::Server& s) { Routes(s); }};
};

class OddService : public ::testing::Test {
 protected:
  OddService() : game_(resources_, GameStart::ConfigFor(server_.BaseUrl())) {
    // One step past three seconds of game time; from here on the tests use `game_.form()` without
    // a null check, so the form has to be up by then.
    game_.RunUntilTime(3.0 + GameStart::kDt);
  }
  void TearDown() override {
    EXPECT_FALSE(log_.AnyLineHas(kNumber));
    EXPECT_FALSE(log_.AnyLineHas(kName));
    // A logged request URL would carry the name percent-encoded, which the plain search above
    // cannot find.
    EXPECT_FALSE(log_.AnyLineHas(engine::UrlEncode(kName)));
  }
  // Nothing stored and the form still up, showing the given message (or none).
  void ExpectFormUntouched(std::string_view message = {}) {
    EXPECT_FALSE(saved::Has(saved::UnderAge));
    EXPECT_FALSE(saved::Has(saved::PlayerIdCard));
    EXPECT_FALSE(saved::Has(saved::PlayerName));
    EXPECT_TRUE(GameStart::Shown(game_.form()->screen));
    EXPECT_EQ(game_.ErrorShown(), !message.empty());
    if (!message.empty()) {
      EXPECT_EQ(game_.ErrorText(), message);
    }
    EXPECT_EQ(game_.scene(), kIdentitySceneName);
  }

  engine::LogCapture log_;
  engine::ScopedPrefs prefs_;
  OddIdentityServer server_;
  GameResources resources_;
  GameStart game_;
};

TEST_F(OddService, UnreadableAnswersAreLoggedAndChangeNothing) {
  struct Case {
    int status;
    const char* body;
    const char* logged;  // the start of the line the maintainer gets
    engine::NetFailure shown;
  };
  using engine::NetFailure;
  // The 500 case has a body that would pass with status 200, so it shows that the status is judged
  // before the body. For BadReply just the prefix of the log line is fixed, leaving the reason
  // open.
  const Case cases[] = {
      {500, R"({"result":0,"age":30})", "IDVerificantion erro HTTP status 500", NetFailure::ServerError},
      {404, "", "IDVerificantion erro HTTP status 404", NetFailure::ServerError},
      {200, "<html>busy</html>", "IDVerificantion ", NetFailure::BadReply},
      {200, "", "IDVerificantion ", NetFailure::BadReply},
      {200, "[0, 30]", "IDVerificantion ", NetFailure::BadReply},
      {200, R"({"result":"0","age":30})", "IDVerificantion ", NetFailure::BadReply},
      {200, R"({"result":0})", "IDVerificantion ", NetFailure::BadReply},
      {200, R"({"result":0,"age":18.5})", "IDVerificantion ", NetFailure::BadReply},
      {200, R"({"result":0,"age":"18"})", "IDVerificantion ", NetFailure::BadReply},
      {200, "{\"result\":0,\"age\":30", "IDVerificantion ", NetFailure::BadReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    server_.Answer(c.status, c.body);
    log_.Clear();
    game_.Confirm(kName, kNumber);
    ASSERT_TRUE(game_.WaitForReplies());
    game_.Frames(1);
    ExpectFormUntouched(engine::NetFailureMessage(c.shown));
    int errors = 0;
    for (const engine::LogLine& line : log_.Lines()) {
      if (line.level == engine::LogLevel::Error && line.text.rfind(c.logged, 0) == 0) ++errors;
    }
    EXPECT_EQ(errors, 1) << "one error line per unreadable answer";
  }
}

TEST_F(OddService, SlowAnswerKeepsTheGameRunningAndTheFormUsable) {
  server_.Answer(200, R"({"result":0,"age":30})", /*hold=*/true);
  game_.Confirm(kName, kNumber);
  // Waits until the handler has counted the request, so the frames timed below really run while
  // the answer is held. A client that blocked on it would stall for up to ten seconds and break
  // the one-second limit.
  ASSERT_TRUE(game_.StepUntil([&] { return server_.Requests() == 1; }));
  // Frames go on at full speed while the answer is out, and the player can still type.
  const auto before = std::chrono::steady_clock::now();
  game_.Frames(16);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(game_.form()->requestsInFlight(), 1u);
  game_.form()->nameInput->SetText("李四");
  EXPECT_EQ(game_.form()->nameInput->text(), "李四");
  ExpectFormUntouched(IDVerificantion::kMsgWaiting);
  server_.Release();
  ASSERT_TRUE(game_.WaitForReplies());
  game_.Frames(1);
  // The answer is for what was sent, not for what the field holds now.
  EXPECT_EQ(saved::Get(saved::PlayerName), kName);
  EXPECT_EQ(game_.scene(), "LogoScene");
}

TEST_F(OddService, TypedTextCannotAddQueryParameters) {
  const std::string name = "a&cardno=1&x=2 张";
  const std::string number = "12345&name=evil=12";  // 18 characters
  game_.Confirm(name, number);
  ASSERT_TRUE(game_.WaitForReplies());
  const httplib::Params params = server_.Params();
  // Params is a multimap, so repeated keys count too. Unescaped, the two texts would split at
  // their ampersands into five pairs, with cardno and name twice.
  EXPECT_EQ(params.size(), 2u);
  ASSERT_EQ(params.count("cardno"), 1u);
  ASSERT_EQ(params.count("name"), 1u);
  EXPECT_EQ(params.find("cardno")->second, number);
  EXPECT_EQ(params.find("name")->second, name);
  // TearDown looks for the default name and number, so this test checks its own texts.
  EXPECT_FALSE(log_.AnyLineHas(number));
  EXPECT_FALSE(log_.AnyLineHas(name));
}

TEST_F(OddService, ASecondPressWhileACheckIsOutSendsNothing) {
  server_.Answer(200, R"({"result":0,"age":30})");
  game_.Confirm(kName, kNumber);
  game_.Confirm(kName, kNumber);
  EXPECT_EQ(game_.form()->requestsInFlight(), 1u);
  ASSERT_TRUE(game_.WaitForReplies());
  EXPECT_EQ(server_.Requests(), 1);
  game_.Frames(1);
  EXPECT_EQ(game_.form(), nullptr);
  // Age 30 is stored as 1; the play-time rules take 2 as under age.
  EXPECT_EQ(saved::Get(saved::UnderAge), 1);
  EXPECT_EQ(game_.scene(), "LogoScene");
}

}  // namespace
