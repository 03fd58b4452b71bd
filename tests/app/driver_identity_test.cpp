// The identity form through the driver, as a script or a player at the keyboard meets it: where
// typing goes, what Return does, and what the form says when the check cannot reach a server,
// against stand-ins on loopback for each way of failing.

#include "service_process.h"

#include "app/driver.h"
#include "app/game_driver.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/identity_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/config/config.h"
#include "engine/net/net_failure.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "publisher/services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::NetFailure;
using nlohmann::json;

constexpr const char* kForm = "IDVerificantion/Screen/Form/";
constexpr const char* kName = "测试";
constexpr const char* kAdult = "110105199003071239";

// A loopback socket that listens (and never accepts or answers) or, closed, a port where nothing
// listens; its address either way.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    if (!listening) Close();
  }
  ~LoopbackPort() { Close(); }
  std::string Url(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
  int port_ = 0;
};

class DriverIdentity : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }
  DriverIdentity()
      : audio_(engine_, true, [this](std::string_view n) { return resources_.sounds().Get(n); }),
        pointer_(engine_) {
    pointer_.touchMode = true;
  }

  // The game on the identity scene with these settings, past the start notice.
  void Open(const std::string& server, const std::string& caBundle = "", double timeout = 30,
            bool noServer = false) {
    engine::Config config = engine::DefaultConfig();
    config.identityServer = config.recordServer = config.timeServer = config.switchServer = server;
    config.caBundle = caBundle;
    config.requestTimeout = timeout;
    services_ = std::make_unique<Services>(engine_, std::move(config));
    services_->SetNoServer(noServer);
    driver_ = std::make_unique<Driver>(engine_);
    AddGameOperations(*driver_, engine_);
    RegisterGameContent(engine_);
    engine_.LoadSceneNow(kIdentitySceneName);
    Send({{"op", "step"}, {"seconds", 3.2}});
  }

  json Send(const json& request) {
    const json reply = json::parse(driver_->HandleLine(request.dump()));
    EXPECT_TRUE(reply.value("ok", false)) << request.dump() << " -> " << reply.dump();
    return reply;
  }

  json Focus() { return Send({{"op", "state"}})["focus"]; }
  static json FieldPath(const char* field) { return std::string(kForm) + field; }

  // The object at `path` in the tree, or null.
  json Node(const std::string& path) {
    const json tree = Send({{"op", "tree"}});
    std::function<json(const json&)> find = [&](const json& o) -> json {
      if (o.value("path", "") == path) return o;
      for (const json& c : o.value("children", json::array())) {
        if (json hit = find(c); !hit.is_null()) return hit;
      }
      return nullptr;
    };
    for (const json& o : tree["objects"]) {
      if (json hit = find(o); !hit.is_null()) return hit;
    }
    return nullptr;
  }
  // The message under the form as a player sees it; empty when none shows.
  std::string Message() {
    const json error = Node(std::string(kForm) + "ErrorTxt");
    return !error.is_null() && error.value("visible", false) ? error.value("text", "") : "";
  }

  // Types the identity at the keyboard alone (the name field has focus from the start) and sends it.
  void TypeAndSend(const std::string& name, const std::string& number) {
    Send({{"op", "text"}, {"text", name}});
    Send({{"op", "key"}, {"key", "Tab"}, {"action", "press"}});
    Send({{"op", "text"}, {"text", number}});
    Send({{"op", "key"}, {"key", "Return"}, {"action", "press"}});
  }

  // Steps frames, letting real time pass between them, until a message other than the waiting
  // line shows; the message.
  std::string AwaitVerdict() {
    const std::string waiting = "正在验证，请稍候…";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      Send({{"op", "step"}, {"frames", 1}});
      const std::string shown = Message();
      if (!shown.empty() && shown != waiting) return shown;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return "(no answer in 10 s)";
  }

  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const json reply = Send({{"op", "log"}});
    for (const json& line : reply["lines"]) lines.push_back(line["text"]);
    return lines;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_{Options()};
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Driver> driver_;
};

TEST_F(DriverIdentity, TypingGoesToTheNameAndBackToTheFieldToPutRight) {
  Open(LoopbackPort(false).Url());
  EXPECT_EQ(Focus(), FieldPath("NameInput")) << "typing does not work at once";
  // Nothing focused (a press on the form's title), Return still sends the form as the button would.
  const json title = Node(std::string(kForm) + "Title");
  ASSERT_FALSE(title.is_null());
  const json& r = title["rect"];
  Send({{"op", "tap"},
        {"x", r["x"].get<double>() + r["width"].get<double>() / 2},
        {"y", r["y"].get<double>() + r["height"].get<double>() / 2}});
  Send({{"op", "step"}, {"frames", 1}});
  ASSERT_TRUE(Focus().is_null());
  Send({{"op", "key"}, {"key", "Return"}, {"action", "press"}});
  EXPECT_EQ(Message(), "请输入正确的身份信息");
  EXPECT_EQ(Focus(), FieldPath("NameInput")) << "the missing name did not take the focus";

  struct Case {
    const char* name;
    const char* number;
    const char* wrong;  // the field that has focus after Return
  };
  const Case cases[] = {
      {kName, "1101051990", "IdInput"},  // too short
      {"", kAdult, "NameInput"},
      {kName, "", "IdInput"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.number);
    // Clear both fields through the keyboard's own path, then type them.
    for (const char* field : {"NameInput", "IdInput"}) {
      Send({{"op", "type"}, {"path", std::string(kForm) + field}, {"text", ""}});
      for (int i = 0; i < 24; ++i) Send({{"op", "key"}, {"key", "Backspace"}, {"action", "press"}});
    }
    Send({{"op", "type"}, {"path", std::string(kForm) + "NameInput"}, {"text", c.name}});
    Send({{"op", "step"}, {"frames", 1}});
    TypeAndSend("", c.number);
    EXPECT_EQ(Message(), "请输入正确的身份信息");
    EXPECT_EQ(Focus(), FieldPath(c.wrong));
  }
  // Typing after the refusal goes where the focus went.
  Send({{"op", "text"}, {"text", "8"}});
  EXPECT_EQ(Node(std::string(kForm) + "IdInput/Text")["text"].get<std::string>().rfind("8", 0), 0u);
}

struct CauseCase {
  const char* what;
  NetFailure kind;
};

class DriverIdentityCause : public DriverIdentity, public ::testing::WithParamInterface<CauseCase> {};

// Each cause is told in its own words, the focus is back on the name for another try, and the log
// says where the check went but never what was typed.
TEST_P(DriverIdentityCause, TheFormNamesWhyTheServerCouldNotBeReached) {
  const CauseCase& c = GetParam();
  LoopbackPort closed(false), silent(true);
  std::unique_ptr<nettest::ServiceProcess> tls;
  std::string server;
  switch (c.kind) {
    case NetFailure::NoServer:
      // No settings named a server and the game's own services did not start: the default address.
      server = closed.Url("https");
      Open(server, nettest::MakeTempDir() + "/ca.pem", 30, /*noServer=*/true);
      break;
    case NetFailure::Refused:
      server = closed.Url();
      Open(server);
      break;
    case NetFailure::Untrusted: {
      // A real HTTPS server, with a certificate from an authority the game does not trust.
      tls = std::make_unique<nettest::ServiceProcess>(
          std::vector<std::string>{"--cert-dir", nettest::MakeTempDir() + "/certs"});
      ASSERT_TRUE(tls->Ok()) << tls->Error();
      const std::string strangers = nettest::MakeTempDir();
      ASSERT_TRUE(nettest::MakeCerts(strangers));
      server = tls->BaseUrl();
      Open(server, strangers + "/ca.pem");
      break;
    }
    case NetFailure::TimedOut:
      server = silent.Url();
      Open(server, "", /*timeout=*/0.3);
      break;
    default:
      FAIL() << "no stand-in for " << c.what;
  }
  TypeAndSend(kName, kAdult);
  EXPECT_EQ(AwaitVerdict(), engine::NetFailureMessage(c.kind));
  EXPECT_NE(engine::NetFailureMessage(c.kind), engine::NetFailureMessage(NetFailure::Other))
      << "a bare network error";
  EXPECT_EQ(Focus(), FieldPath("NameInput"));
  EXPECT_EQ(Send({{"op", "state"}})["scene"], kIdentitySceneName);
  const std::string where =
      "(" + std::string(engine::NetFailureName(c.kind)) + ", " + server + "/php2/IDVerification.php)";
  bool named = false;
  for (const std::string& line : LogLines()) {
    if (line.rfind("IDVerificantion erro ", 0) == 0 && line.find(where) != std::string::npos) named = true;
    EXPECT_EQ(line.find(kAdult), std::string::npos) << line;
    EXPECT_EQ(line.find(kName), std::string::npos) << line;
    EXPECT_EQ(line.find("%E6%B5%8B"), std::string::npos) << line;  // the name, encoded
  }
  EXPECT_TRUE(named) << "no error line names the cause and " << server;
}

INSTANTIATE_TEST_SUITE_P(Causes, DriverIdentityCause,
                         ::testing::Values(CauseCase{"NoServer", NetFailure::NoServer},
                                           CauseCase{"Refused", NetFailure::Refused},
                                           CauseCase{"Untrusted", NetFailure::Untrusted},
                                           CauseCase{"TimedOut", NetFailure::TimedOut}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST(NetFailureWords, EveryKnownCauseHasItsOwnWords) {
  const NetFailure kinds[] = {NetFailure::NoServer, NetFailure::Refused,     NetFailure::Unreachable,
                              NetFailure::TimedOut, NetFailure::Untrusted,   NetFailure::Insecure,
                              NetFailure::Dropped,  NetFailure::ServerError, NetFailure::BadReply,
                              NetFailure::Other};
  for (const NetFailure a : kinds) {
    EXPECT_FALSE(engine::NetFailureMessage(a).empty());
    for (const NetFailure b : kinds) {
      if (a != b) {
        EXPECT_NE(engine::NetFailureMessage(a), engine::NetFailureMessage(b));
      }
    }
  }
}

}  // namespace
