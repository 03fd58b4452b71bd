// The switch-state request against the reference services binary, and against an in-process server
// for the replies the reference never gives: a switch changes only when the whole reply validates.

#include "ads_rig.h"
#include "service_process.h"
#include "tests/support/local_http_server.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Every switch the reply can reach, as one value to compare.
struct Switches {
  bool adShow, permanent_banner, forceToExit, autoVedio;
  static Switches Now() {
    return {Const::adShow, Const::permanent_banner, Const::forceToExit, Const::autoVedio};
  }
  bool operator==(const Switches&) const = default;
};

// A start that differs from the reply wherever it can, so a change shows.
void SetStart() {
  Const::permanent_banner = false;
  Const::forceToExit = false;
  Const::autoVedio = true;
}
constexpr Switches kStart{false, false, false, true};

class SwitchRig : public AdsRig {
 protected:
  static engine::Config ConfigFor(const std::string& base) {
    engine::Config c = engine::DefaultConfig();
    c.switchServer = base;
    c.caBundle = "";
    return c;
  }
  // Runs frames (a millisecond apart in real time) until the request has been answered and read.
  void Request() {
    const engine::SequenceHandle h = bridge().StartSequence(bridge().RequestServer());
    StepWhile([&h] { return h.IsRunning(); });
    ASSERT_FALSE(h.IsRunning()) << "no answer within 10 s";
  }
  void StepWhile(const std::function<bool()>& going) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (going() && std::chrono::steady_clock::now() < limit) {
      engine_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

class SwitchState : public SwitchRig {
 protected:
  void StartService(const std::string& servicesConfig) {
    const std::string dir = nettest::MakeTempDir();
    service_.emplace(
        std::vector<std::string>{"--config", nettest::WriteFile(dir, "services.json", servicesConfig)});
    ASSERT_TRUE(service_->Ok()) << service_->Error();
  }
  // The requests in the service's log. Its lines are written by a thread of their own after the
  // answer went out, so a line may come a moment after the answer: a count short of `expected`
  // is read again for up to a second.
  int SwitchRequests(int expected) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      const std::string log = service_->StderrText();
      int n = 0;
      for (auto at = log.find("/s/SwitchingState.aspx"); at != std::string::npos;
           at = log.find("/s/SwitchingState.aspx", at + 1)) {
        ++n;
      }
      if (n >= expected || std::chrono::steady_clock::now() > giveUp) return n;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::optional<nettest::ServiceProcess> service_;
};

TEST_F(SwitchState, ValidReplySetsAdvertisingAndTheListedSwitches) {
  StartService(R"({"switch_state": {"data": {"1002": {"status": "1"}, "1011": {"status": "1"},
                                             "1014": {"status": "0"}, "2000": {"status": "1"}}}})");
  Boot(/*withHost=*/false, ConfigFor(service_->BaseUrl()));
  SetStart();
  engine::LogCapture log;
  Request();
  EXPECT_EQ(Switches::Now(), (Switches{true, true, true, false}));
  EXPECT_TRUE(log.AnyLineHas("==================="));
  EXPECT_TRUE(log.AnyLineHas("\\\"gamename\\\""));  // the body, still encoded twice, is logged as it came
}

TEST_F(SwitchState, StatusZeroChangesNothingWhateverTheDataSay) {
  StartService(
      R"({"switch_state": {"status": "0", "data": {"1002": {"status": "1"}, "1014": {"status": "0"}}}})");
  Boot(/*withHost=*/false, ConfigFor(service_->BaseUrl()));
  SetStart();
  Request();
  EXPECT_EQ(Switches::Now(), kStart);
  EXPECT_EQ(SwitchRequests(1), 1);
}

TEST_F(SwitchState, TransferErrorIsLoggedAndChangesNothing) {
  // A port nothing listens on: the connection is refused.
  Boot(/*withHost=*/false, ConfigFor("http://127.0.0.1:1"));
  SetStart();
  engine::LogCapture log;
  Request();
  EXPECT_EQ(Switches::Now(), kStart);
  EXPECT_FALSE(log.Lines().empty());
  EXPECT_FALSE(log.AnyLineHas("==================="));
}

TEST_F(SwitchState, SettingsFlagStartsTheRequestOnce) {
  StartService(R"({"switch_state": {"data": {"1011": {"status": "1"}}}})");
  engine::Config config = ConfigFor(service_->BaseUrl());
  config.requestSwitches = true;
  Boot(/*withHost=*/false, config);
  StepWhile([] { return !Const::adShow; });
  EXPECT_TRUE(Const::adShow);
  EXPECT_TRUE(Const::forceToExit);
  engine_.RunFrames(20);
  EXPECT_EQ(SwitchRequests(1), 1);
}

TEST_F(SwitchState, NoRequestUnlessTheSettingsAsk) {
  StartService("{}");
  Boot(/*withHost=*/false, ConfigFor(service_->BaseUrl()));
  int frames = 0;
  StepWhile([&frames] { return ++frames < 50; });
  EXPECT_EQ(SwitchRequests(0), 0);
  EXPECT_FALSE(Const::adShow);
}

// Answers every switch-state POST with a set status and body; remembers the last form body.
class OddSwitchServer {
 public:
  std::string BaseUrl() const { return http_.BaseUrl(); }
  void Answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::string Form() {
    std::lock_guard lock(mutex_);
    return form_;
  }

 private:
  // The routes; `http_` calls them on its own thread.
  void Routes(httplib::Server& s) {
    s.Post("/s/SwitchingState.aspx", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      form_ = req.body;
      res.status = status_;
      res.set_content(body_, "text/plain");
    });
  }
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::string form_;
  test_support::LocalHttpServer http_{[this](httplib::Server& s) { Routes(s); }};
};

// The server comes first among the bases, so the rig's client and its connections go before it.
struct OddServerFirst {
  OddSwitchServer server_;
};
class OddSwitchState : public OddServerFirst, public SwitchRig {};

// The bodies the reference never sends. Each must leave every switch as it was, even those a
// partly valid body names before its fault.
TEST_F(OddSwitchState, RepliesThatDoNotValidateWholeChangeNothing) {
  struct Case {
    const char* what;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"encoded once", 200, R"({"status":"1","data":{"1002":{"status":"1"}}})"},
      {"a string holding an array", 200, R"("[1,2]")"},
      {"a string holding no JSON", 200, R"("status 1")"},
      {"status as a number", 200, R"("{\"status\":1,\"data\":{\"1002\":{\"status\":\"1\"}}}")"},
      {"data not an object", 200, R"("{\"status\":\"1\",\"data\":[1]}")"},
      {"a later switch malformed", 200,
       R"("{\"status\":\"1\",\"data\":{\"1002\":{\"status\":\"1\"},\"1011\":{\"status\":1}}}")"},
      {"server error with a valid body", 500,
       R"("{\"status\":\"1\",\"data\":{\"1002\":{\"status\":\"1\"}}}")"},
      {"empty", 200, ""},
  };
  Boot(/*withHost=*/false, ConfigFor(server_.BaseUrl()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.Answer(c.status, c.body);
    Const::ResetSwitchesForTests();
    SetStart();
    Request();
    EXPECT_EQ(Switches::Now(), kStart);
  }
  // The form carries the three fields in this order.
  EXPECT_EQ(server_.Form(), "gameid=1028&platid=1117&versionnumber=1100");
}

TEST_F(OddSwitchState, AHugeReplyIsLoggedCutWithItsLength) {
  // A switch number of half a megabyte (the client takes a body of up to one): both the body and
  // the reason for refusing it quote it.
  const std::string number(1 << 19, '7');
  const std::string body = R"("{\"status\":\"1\",\"data\":{\")" + number + R"(\":{\"status\":1}}}")";
  server_.Answer(200, body);
  Boot(/*withHost=*/false, ConfigFor(server_.BaseUrl()));
  engine::LogCapture log;
  Request();
  EXPECT_TRUE(log.AnyLineHas("switch state reply refused"))
      << (log.Lines().empty() ? "" : log.Lines().back().text.substr(0, 200));
  for (const engine::LogLine& line : log.Lines())
    EXPECT_LT(line.text.size(), 1024u) << line.text.substr(0, 80);
}

TEST_F(OddSwitchState, ValidReplyWithoutDataTurnsOnlyAdvertisingOn) {
  server_.Answer(200, R"("{\"status\":\"1\"}")");
  Boot(/*withHost=*/false, ConfigFor(server_.BaseUrl()));
  SetStart();
  Request();
  EXPECT_EQ(Switches::Now(), (Switches{true, false, false, true}));
}

}  // namespace
