// The real cooravel-services binary, over plain HTTP on an ephemeral loopback port, with the
// service clock shifted to a fixed day so that ages do not depend on when the tests run.

#include "service_process.h"

#include "engine/net/http_client.h"
#include "engine/net/query_builder.h"
#include "services/replies/service_replies.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using nettest::GetAndWait;
using nettest::PostFormAndWait;
using nettest::ServiceProcess;

constexpr int64_t kFixedNoon = 1718452800;  // 2024-06-15 12:00:00 UTC

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The offset is the distance from the real clock to the fixed noon, so it is negative on any later
// day: one day after that noon it is -86400. It is worked out when called, so call it right before
// starting the service.
std::vector<std::string> FixedDayArgs() {
  return {"--clock-offset", std::to_string(kFixedNoon - NowSeconds())};
}

// The numbers the default switch state is registered for. The switch tests change or drop one of
// them to get a refusal.
const engine::FormFields kOurGame = {{"gameid", "1028"}, {"platid", "1117"}, {"versionnumber", "1100"}};

// Each test starts its own service process with the arguments it needs, and the helpers send a
// request, wait for the reply and decode it with the same readers for every test.
class Services : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> args) {
    service_ = std::make_unique<ServiceProcess>(args);
    ASSERT_TRUE(service_->Ok()) << service_->Error();
  }
  std::string Url(const std::string& path) const { return service_->BaseUrl() + path; }
  // The query builder encodes both values, so a name may hold blanks, Chinese letters or an
  // ampersand. Tests that need a missing or repeated parameter build on Url or append to this
  // result instead.
  std::string VerifyUrl(const std::string& cardno, const std::string& name) const {
    return engine::QueryBuilder(Url("/php2/IDVerification.php"))
        .Add("cardno", cardno)
        .Add("name", name)
        .Url();
  }
  // Uses EXPECT because the ASSERT macros need a function that returns void. After a failure it
  // still returns a default reply, so the test goes on with the failure already recorded.
  services::IdentityReply Verify(const std::string& url) {
    const auto r = GetAndWait(client_, url);
    EXPECT_TRUE(r && r->ok) << (r ? r->error : "no reply");
    const auto read = services::ReadIdentityReply(r ? r->body : "");
    EXPECT_TRUE(read.reply.has_value()) << read.error;
    return read.reply.value_or(services::IdentityReply{});
  }
  // Works as Verify does, but posts a form and reads the switch reply.
  services::SwitchStateReply Switches(const engine::FormFields& fields) {
    const auto r = PostFormAndWait(client_, Url("/s/SwitchingState.aspx"), fields);
    EXPECT_TRUE(r && r->ok) << (r ? r->error : "no reply");
    const auto read = services::ReadSwitchStateReply(r ? r->body : "");
    EXPECT_TRUE(read.reply.has_value()) << read.error;
    return read.reply.value_or(services::SwitchStateReply{});
  }

  std::unique_ptr<ServiceProcess> service_;
  engine::HttpClient client_;
};

TEST_F(Services, VerificationAnswersOnAFixedDay) {
  Start(FixedDayArgs());
  struct Case {
    std::string cardno;
    int result;
    int age;
  };
  // The ages follow from the fixed day, 15 June 2024. Someone born on 31 December 1949 has not had
  // that year's birthday yet, so 2024 - 1949 - 1 gives 74. The two numbers from June 2006 are one
  // day apart and fall on either side of eighteen.
  const Case cases[] = {
      {"11010519491231002X", 0, 74},
      {"320106200606152418", 0, 18},  // eighteenth birthday on the service's day
      {"320106200606162413", 0, 17},  // one day short
      {"110105194912310021", 3, 0},   // wrong check character
      {"11010519900230001X", 2, 0},   // 30 February
      {"110105202406160011", 2, 0},   // born tomorrow
      {"11010519491231002", 1, 0},    // 17 characters
      {"11010519491231002X0", 1, 0},  // 19 characters
  };
  for (const auto& c : cases) {
    const auto reply = Verify(VerifyUrl(c.cardno, "王五"));
    EXPECT_EQ(reply.result, c.result) << c.cardno;
    // The age is compared for accepted numbers only; the zeros in the other rows are fillers.
    if (c.result == 0) {
      EXPECT_EQ(reply.age, c.age) << c.cardno;
    }
  }
  // An empty name and an absent one get different results: 4 when the parameter is there without a
  // value, 6 when it is not there.
  EXPECT_EQ(Verify(VerifyUrl("11010519491231002X", "")).result, 4);
  EXPECT_EQ(Verify(Url("/php2/IDVerification.php?cardno=11010519491231002X")).result, 6);
}

TEST_F(Services, NamesRoundTripPercentEncodedAndCannotAddParameters) {
  // The number is registered to a name with a blank, Chinese letters and query syntax in it:
  // only those exact bytes, decoded by the service, match.
  const std::string name = "张 三&cardno=1&name=李四";
  const std::string dir = nettest::MakeTempDir();
  // The name is pasted into the JSON unescaped, which works because it holds no quote or
  // backslash.
  const std::string config =
      nettest::WriteFile(dir, "services.json", R"({"holders": {"320106199003075817": ")" + name + R"("}})");
  Start({"--config", config});
  // The full name matches. The two parts tried next are what a reader would get by splitting the
  // value at its ampersands, and both must be answered as a mismatch, result 5.
  EXPECT_EQ(Verify(VerifyUrl("320106199003075817", name)).result, 0);
  EXPECT_EQ(Verify(VerifyUrl("320106199003075817", "张 三")).result, 5);
  EXPECT_EQ(Verify(VerifyUrl("320106199003075817", "李四")).result, 5);
}

TEST_F(Services, NeverLogsTheNumberOrTheName) {
  Start({});
  Verify(VerifyUrl("11010519491231002X", "张三"));
  // This number has a wrong check character, so the log is also checked for a request that is
  // turned down.
  Verify(VerifyUrl("110105194912310021", "Zhang San"));
  // The service is ended before its error output is read, so lines still on their way to the log
  // are not missed.
  service_->Stop();
  const std::string log = service_->StderrText();
  // Proves that requests are logged at all; with an empty log the searches below would pass
  // without showing anything.
  EXPECT_NE(log.find("GET /php2/IDVerification.php 200"), std::string::npos) << log;
  // The number is searched without its last character, and its first six digits alone, so a
  // shortened copy is found too. "%E5%BC%A0" is the first letter of the Chinese name as it travels
  // in the URL, and the parameter names would betray a logged query.
  for (const char* secret :
       {"11010519491231002", "110105", "张三", "%E5%BC%A0", "Zhang", "cardno", "name="}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in: " << log;
  }
}

TEST_F(Services, TimeFollowsTheShiftedClock) {
  Start(FixedDayArgs());
  const auto r = GetAndWait(client_, Url("/time.php"));
  ASSERT_TRUE(r && r->ok) << (r ? r->error : "no reply");
  const auto seconds = services::ReadTimeReply(r->body);
  ASSERT_TRUE(seconds.has_value()) << r->body;
  // The shifted clock keeps running while the service starts and answers, so a few seconds of
  // difference are allowed.
  EXPECT_NEAR(static_cast<double>(*seconds), static_cast<double>(kFixedNoon), 5.0);
}

TEST_F(Services, SwitchStateDefaultsAndConfiguredSwitches) {
  Start({});
  const auto defaults = Switches(kOurGame);
  EXPECT_EQ(defaults.status, 1);
  // The settings hold the states as text; the reader turns them into integers, hence 0 and not
  // "0".
  EXPECT_EQ(defaults.switches, (std::map<std::string, int32_t>{{"1002", 0}, {"1011", 0}, {"1014", 0}}));
  // Another product or a form without the numbers is not a valid answer.
  const auto other = Switches({{"gameid", "1"}, {"platid", "1117"}, {"versionnumber", "1100"}});
  EXPECT_EQ(other.status, 0);
  EXPECT_TRUE(other.switches.empty());
  // Here the version number is left out while the other two are right, so one missing field is
  // enough for status 0.
  EXPECT_EQ(Switches({{"gameid", "1028"}, {"platid", "1117"}}).status, 0);

  // Ends the first service before the next one starts. Start alone would build the new process
  // before the assignment destroys the old one, and both would run for a moment.
  service_.reset();
  const std::string dir = nettest::MakeTempDir();
  Start({"--config",
         nettest::WriteFile(dir, "s.json", R"({"switch_state": {"data": {"1011": {"status": "1"}}}})")});
  const auto configured = Switches(kOurGame);
  EXPECT_EQ(configured.status, 1);
  // The configured "data" replaces the default one whole, so 1002 and 1014 are gone instead of
  // being reported as 0.
  EXPECT_EQ(configured.switches, (std::map<std::string, int32_t>{{"1011", 1}}));
}

TEST_F(Services, RecordEndpointsAcknowledgeForms) {
  Start({});
  for (const char* path : {"/verified/input.php", "/verified/output.php"}) {
    const auto r = PostFormAndWait(client_, Url(path), {{"date_data", "2024/6/15"}, {"time_data", "12"}});
    ASSERT_TRUE(r && r->ok) << path << ": " << (r ? r->error : "no reply");
    // The body is compared byte for byte, so even a blank added to this JSON would fail.
    EXPECT_EQ(r->body, R"({"result":0})");
  }
}

TEST_F(Services, ARepeatedParameterIsRefused) {
  Start(FixedDayArgs());
  // The first copy is a registered adult's number: taking either copy alone would be a guess.
  const auto identity = GetAndWait(client_, VerifyUrl("110105199003071239", "测试") + "&cardno=123");
  // Asks only that a reply came, not that it succeeded, because the refusal is the expected
  // answer.
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(identity->status, 400);
  // The same rule for a form body: the first gameid is the right one and the second is not, so a
  // service taking the first would have answered normally.
  const auto switches =
      PostFormAndWait(client_, Url("/s/SwitchingState.aspx"),
                      {{"gameid", "1028"}, {"gameid", "1"}, {"platid", "1117"}, {"versionnumber", "1100"}});
  ASSERT_TRUE(switches.has_value());
  EXPECT_EQ(switches->status, 400);
  EXPECT_EQ(Verify(VerifyUrl("110105199003071239", "测试")).result, 0);  // one copy each still works
}

TEST_F(Services, IdleConnectionsDoNotHoldUpARequest) {
  Start({});
  // Connections that never send a byte, as a slow or hostile client leaves them, from 16 other
  // loopback addresses: each holds 63 of its 64 places, so every one of them is held open.
  const std::string base = service_->BaseUrl();
  // The last colon is the one before the port; the first belongs to the scheme.
  const int port = std::stoi(base.substr(base.rfind(':') + 1));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<int> idle;
  // Every socket stays open until the end, so the test process needs a limit of more than 1,000
  // open files. If the limit is lower, the assertion on the socket stops the test and prints the
  // system's reason.
  for (int i = 0; i < 1000; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0) << "socket " << i << ": " << std::strerror(errno);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // Counts up from the address after loopback, so loopback itself gives up none of its places.
    // Since 1000 is 16 × 62 + 8, no address gets more than 63 connections, below the default limit
    // of 64. The port stays zero, which lets the system pick a free one.
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<uint32_t>(i % 16));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from), 0) << std::strerror(errno);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << "connect " << i << ": " << std::strerror(errno);
    idle.push_back(fd);
  }
  // Before, every worker sat in its silent connection's read time-out (5 s) and a request waited
  // for a thousand of them in turn.
  std::optional<engine::HttpResponse> reply;
  // The call only starts the request. The callback fills reply while PollUntil drives the client,
  // so reply has to outlive that wait.
  client_.Get(Url("/time.php"), [&reply](const engine::HttpResponse& r) { reply = r; });
  EXPECT_TRUE(nettest::PollUntil(
      client_, [&] { return reply.has_value(); }, std::chrono::seconds(1)))
      << "no answer within 1 s with 1,000 idle connections open";
  EXPECT_TRUE(reply && reply->ok);
  // Closed only after the answer was checked; closing them earlier would take away the load under
  // test.
  for (const int fd : idle) ::close(fd);
}

TEST_F(Services, StopsCleanlyOnTerm) {
  Start({});
  ASSERT_TRUE(GetAndWait(client_, Url("/time.php")).has_value());
  // The request before this shows that the service was up and answering. Stop returns the exit
  // status, and zero means that the process ended in an orderly way.
  EXPECT_EQ(service_->Stop(), 0);
}

TEST(ServicesStartup, BadArgumentsAndConfigExitWithAMessage) {
  const std::string dir = nettest::MakeTempDir();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The files bad.json and missing.json tell a config with wrong content from one that is not
  // there. The two .pem files are never written, so giving both options gets past the pairing
  // check and fails at loading. Port 70000 lies above the 16-bit maximum of 65535.
  const Case cases[] = {
      {{"--config", nettest::WriteFile(dir, "bad.json", R"({"port": 1})")}, "unknown key \"port\""},
      {{"--config", dir + "/missing.json"}, "cannot be read"},
      {{"--tls-cert", dir + "/c.pem"}, "--tls-cert and --tls-key go together"},
      {{"--tls-cert", dir + "/c.pem", "--tls-key", dir + "/k.pem"}, "cannot load the TLS certificate"},
      {{"--port", "70000"}, "--port needs 0..65535"},
      {{"--bogus", "1"}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    // Builds the process directly instead of through Start, which would count a failed start as a
    // test failure. The message is searched for as a part, so other text may stand around it.
    ServiceProcess service(c.args);
    EXPECT_FALSE(service.Ok());
    EXPECT_NE(service.Error().find(c.message), std::string::npos) << service.Error();
  }
}

}  // namespace
