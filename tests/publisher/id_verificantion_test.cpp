// The identity form against the real cooravel-services binary on an ephemeral loopback port, with
// the service's clock on a fixed day so that ages do not depend on when the tests run.

#include "game_start.h"
#include "service_process.h"

#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Noon UTC is 20:00 in UTC+8, so the date is 15 June in both zones and midnight is hours away. The
// seconds a test takes cannot change an age.
constexpr int64_t kFixedNoon = 1718452800;  // 2024-06-15 12:00:00 UTC

// Characters 7 to 14 of an 18-character number are the birth date, here 19491231. The other
// numbers below read the same way: 20060615 turns eighteen on the fixed day, 20060616 a day later.
constexpr const char* kAdultNumber = "11010519491231002X";  // 74 on the fixed day
constexpr const char* kEighteen = "320106200606152418";     // eighteenth birthday on the fixed day
constexpr const char* kSeventeen = "320106200606162413";    // one day short of it
// The same seventeen digits as kAdultNumber with 1 in place of X. It has the right length, so only
// the check character can give it away.
constexpr const char* kBadCheck = "110105194912310021";     // the last character does not match
constexpr const char* kName = "张三";

// Builds the service's arguments. The clock is given as an offset from the present, worked out on
// each call, so a service begins at about noon of the fixed day and its clock runs on from there.
// If now is 1718539200, the offset is -86400, one day back. The caller's own arguments follow.
std::vector<std::string> FixedDayArgs(std::vector<std::string> more = {}) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::vector<std::string> args = {"--clock-offset", std::to_string(kFixedNoon - now)};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Each test starts the service first, since its port and so its address are known only then, and
// next builds a game pointed at it. The game is a local of the test and goes before the fixture's
// members do. That order matters because the game's audio keeps a reference to resources_.
class Identity : public ::testing::Test {
 protected:
  void StartService(std::vector<std::string> more = {}) {
    service_ = std::make_unique<nettest::ServiceProcess>(FixedDayArgs(std::move(more)));
    ASSERT_TRUE(service_->Ok()) << service_->Error();
  }
  std::unique_ptr<GameStart> StartGame() {
    return std::make_unique<GameStart>(resources_, GameStart::ConfigFor(service_->BaseUrl()));
  }
  // Requests the service has answered (it logs one line each, never the query). Its lines are
  // written by a thread of their own after the answer went out: a count short of `atLeast` is
  // read again for up to a second.
  int VerificationRequests(int atLeast = 0) const {
    // The deadline is real time, not game time: no frames run while this waits for the service's
    // log.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The log is read at least once, and the whole of it is counted again each round. With atLeast
    // at 0 the first count is returned at once. After a second a short count is returned as it is,
    // for the caller's own check to judge.
    for (;;) {
      const std::string log = service_->StderrText();
      int count = 0;
      for (size_t at = log.find("/php2/IDVerification.php"); at != std::string::npos;
           at = log.find("/php2/IDVerification.php", at + 1)) {
        ++count;
      }
      if (count >= atLeast || std::chrono::steady_clock::now() > giveUp) return count;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Whatever the test typed must never reach a log line.
  void TearDown() override {
    for (const std::string& typed : typed_) {
      // An empty or blank entry would match ordinary log lines, so the refused inputs "" and "   "
      // are left out of the search.
      if (typed.find_first_not_of(' ') == std::string::npos) continue;  // nothing to look for
      EXPECT_FALSE(log_.AnyLineHas(typed)) << "a log line holds typed text";
      // A name inside a logged request address would stand there percent-encoded, where the search
      // for the plain text misses it.
      EXPECT_FALSE(log_.AnyLineHas(engine::UrlEncode(typed))) << "a log line holds encoded typed text";
    }
  }
  // Notes the text before pressing confirm, so that TearDown looks for refused input as well as
  // for what was sent. Tests that type through the fields themselves fill typed_ on their own.
  void Confirm(GameStart& game, const std::string& name, const std::string& number) {
    typed_.push_back(name);
    typed_.push_back(number);
    game.Confirm(name, number);
  }

  // Whether an error line starts with the text.
  bool ErrorLogged(const std::string& start) const {
    // Only lines of level Error count, and rfind from position 0 matches at the start of the line
    // alone.
    for (const engine::LogLine& line : log_.Lines()) {
      if (line.level == engine::LogLevel::Error && line.text.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  // Declared first and so destroyed last: it captures while the other members are set up and taken
  // down.
  engine::LogCapture log_;
  std::vector<std::string> typed_;
  engine::ScopedPrefs prefs_;
  GameResources resources_;
  // Null until StartService, because the arguments differ from test to test. The silent server's
  // test leaves it null.
  std::unique_ptr<nettest::ServiceProcess> service_;
};

TEST_F(Identity, UnverifiedPlayerKeepsTheFormAfterTheStartNotice) {
  StartService();
  auto game = StartGame();
  ASSERT_NE(game->form(), nullptr);
  EXPECT_TRUE(GameStart::Shown(game->form()->JKGG));
  // Stops at 2.875 s, the last frame before the notice is due to go. The two frames below lead to
  // 3.125 s, one past the limit, so the check does not hang on which frame at the boundary hides
  // it.
  game->RunUntilTime(3.0 - GameStart::kDt);
  EXPECT_TRUE(GameStart::Shown(game->form()->JKGG));
  game->Frames(2);
  EXPECT_FALSE(GameStart::Shown(game->form()->JKGG));
  EXPECT_TRUE(GameStart::Shown(game->form()->screen));
  EXPECT_FALSE(game->ErrorShown());
  // Ten more seconds of game time, longer than the six after which a minor's game loads, so a load
  // started by a timer would show here.
  game->Frames(80);
  EXPECT_EQ(game->scene(), kIdentitySceneName);
  EXPECT_TRUE(log_.Contains("IDVerificantion GameId:c00a7e10c00a7e10c00a7e10c00a7e10"));
}

TEST_F(Identity, AdultGoesOnAtOnceAndThreeSecondsAfterStartOnTheNextRun) {
  StartService();
  const std::string file = nettest::MakeTempDir() + "/settings.sqlite";
  {
    // A store on disk, closed with the game: the next run reads only what reached the file.
    engine::ScopedPrefs onDisk(engine::SettingsStore::Open(file));
    // Declared after onDisk, so the game closes before the store it writes to.
    auto game = StartGame();
    game->RunUntilTime(3.0 + GameStart::kDt);
    // Counted after the notice, just before the press, so that syncs during the start are not
    // charged to the verdict. The three values read back in the next run share the one sync
    // expected below.
    const uint64_t syncsBefore = onDisk.Store().Syncs();
    Confirm(*game, kName, kAdultNumber);
    ASSERT_TRUE(game->WaitForReplies());
    game->Frames(1);
    // The verdict is synced to the disk, not only written: a power cut must not undo it.
    EXPECT_EQ(onDisk.Store().Syncs(), syncsBefore + 1);
    EXPECT_FALSE(onDisk.Store().HasUnsyncedSaves());
    EXPECT_EQ(game->scene(), "LogoScene");
    EXPECT_TRUE(game->timers()->isLoadComplete);
    EXPECT_FALSE(GameStart::Shown(game->timers()->CurfewBoard));
  }
  // Opened only after the block above has closed the first store, and in place before the second
  // game starts, which finds the verdict there.
  engine::ScopedPrefs nextRun(engine::SettingsStore::Open(file));
  EXPECT_EQ(saved::Get(saved::UnderAge), 1);
  EXPECT_EQ(saved::Get(saved::PlayerIdCard), kAdultNumber);
  EXPECT_EQ(saved::Get(saved::PlayerName), kName);
  // Waits for the first run's line to reach the log. If it came late, this count would be 0 and
  // the later one 1, and the second run would seem to have sent a request.
  const int requestsBefore = VerificationRequests(1);  // the first run's check
  auto game = StartGame();
  game->RunUntilTime(3.0 - GameStart::kDt);
  EXPECT_EQ(game->scene(), kIdentitySceneName);
  game->Frames(2);
  EXPECT_EQ(game->scene(), "LogoScene");
  EXPECT_FALSE(GameStart::Shown(game->timers()->CurfewBoard));
  EXPECT_EQ(VerificationRequests(), requestsBefore) << "a stored adult is not checked again";
  // The capture has run since before the first game, so this covers the fresh check and the stored
  // verdict alike.
  EXPECT_FALSE(log_.Contains("成年登录")) << "the limits are not asked about an adult";
}

TEST_F(Identity, MinorSeesTheCurfewBoardAndTheGameLoadsSixSecondsLater) {
  StartService();
  auto game = StartGame();
  game->RunUntilTime(3.0 + GameStart::kDt);
  Confirm(*game, kName, kSeventeen);
  ASSERT_TRUE(game->WaitForReplies());
  // How many frames the answer takes depends on real time, so the six seconds are measured from
  // here and not from a fixed game time.
  const double answered = game->time();
  EXPECT_EQ(saved::Get(saved::UnderAge), 2);
  EXPECT_TRUE(GameStart::Shown(game->timers()->CurfewBoard));
  EXPECT_FALSE(GameStart::Shown(game->form()->screen));
  EXPECT_TRUE(log_.Contains("IDVerificantion IDVerInit"));
  EXPECT_TRUE(log_.Contains("未成年登录"));
  // Stops 5.875 s after the answer. The two frames that follow reach 6.125 s, one to either side
  // of the change.
  game->RunUntilTime(answered + 6.0 - GameStart::kDt);
  EXPECT_EQ(game->scene(), kIdentitySceneName);
  game->Frames(2);
  EXPECT_EQ(game->scene(), "LogoScene");
  // The board belongs to the limits' manager, which outlives the identity scene.
  ASSERT_NE(game->timers(), nullptr);
  EXPECT_TRUE(GameStart::Shown(game->timers()->CurfewBoard));
  EXPECT_TRUE(game->timers()->isLoadComplete);
}

TEST_F(Identity, StoredMinorMeetsTheCurfewBoardAtThreeSecondsAndLoadsSixSecondsLater) {
  StartService();
  // Set before the game is built, as an earlier run would have left it. 2 stands for a minor and 1
  // for an adult.
  saved::Set(saved::UnderAge, 2);
  auto game = StartGame();
  game->RunUntilTime(3.0 - GameStart::kDt);
  EXPECT_FALSE(GameStart::Shown(game->timers()->CurfewBoard));
  game->Frames(2);
  EXPECT_TRUE(GameStart::Shown(game->timers()->CurfewBoard));
  EXPECT_FALSE(GameStart::Shown(game->form()->screen));
  // The notice's three seconds and the hand-over's six make 9.0 s; this stops one frame short, at
  // 8.875 s.
  game->RunUntilTime(9.0 - GameStart::kDt);
  EXPECT_EQ(game->scene(), kIdentitySceneName);
  game->Frames(2);
  EXPECT_EQ(game->scene(), "LogoScene");
  EXPECT_EQ(VerificationRequests(), 0);
}

TEST_F(Identity, EighteenCountsAsAdultAndSeventeenAsMinor) {
  StartService();
  struct Case {
    const char* number;
    int32_t underAge;
  };
  for (const Case& c : {Case{kEighteen, 1}, Case{kSeventeen, 2}}) {
    SCOPED_TRACE(c.number);
    // Each case gets its own settings. Otherwise the 1 stored by the first case would take the
    // second game past the form.
    engine::ScopedPrefs fresh;
    auto game = StartGame();
    game->RunUntilTime(3.0 + GameStart::kDt);
    Confirm(*game, kName, c.number);
    ASSERT_TRUE(game->WaitForReplies());
    game->Frames(1);
    EXPECT_EQ(saved::Get(saved::UnderAge), c.underAge);
    EXPECT_EQ(GameStart::Shown(game->timers()->CurfewBoard), c.underAge == 2);
    // An adult has moved on by this frame, while a minor still has most of the six seconds to wait
    // in the identity scene.
    EXPECT_EQ(game->scene(), c.underAge == 1 ? "LogoScene" : kIdentitySceneName);
  }
}

TEST_F(Identity, WrongLengthOrNoNameIsRefusedWithoutARequest) {
  StartService();
  auto game = StartGame();
  game->RunUntilTime(3.0 + GameStart::kDt);
  struct Case {
    const char* name;
    const char* number;
  };
  const Case cases[] = {
      {kName, "11010519491231002"},    // 17
      {kName, "11010519491231002X1"},  // 19
      {"", kAdultNumber},
      {"   ", kAdultNumber},  // blanks only
      {kName, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.number);
    // Hidden before each case, so that a message left by the one before cannot pass for this
    // one's.
    game->form()->errorTxt->gameObject()->SetActive(false);
    Confirm(*game, c.name, c.number);
    EXPECT_EQ(game->form()->requestsInFlight(), 0u);
    EXPECT_TRUE(game->ErrorShown());
    EXPECT_EQ(game->ErrorText(), "请输入正确的身份信息");
  }
  // One second of frames, so that a request sent late would still be noticed.
  game->Frames(8);
  EXPECT_EQ(VerificationRequests(), 0);
  EXPECT_FALSE(saved::Has(saved::UnderAge));
}

TEST_F(Identity, WrongCheckDigitIsTheServiceSayingNo) {
  StartService();
  auto game = StartGame();
  game->RunUntilTime(3.0 + GameStart::kDt);
  Confirm(*game, kName, kBadCheck);
  // The number has eighteen characters and passes the form's own check, so the refusal can come
  // only from the service.
  EXPECT_FALSE(game->ErrorShown()) << "no message before the answer";
  ASSERT_TRUE(game->WaitForReplies());
  EXPECT_TRUE(game->ErrorShown());
  EXPECT_EQ(game->ErrorText(), "您的身份信息有误，请重新输入");
  EXPECT_FALSE(saved::Has(saved::UnderAge));
  EXPECT_FALSE(saved::Has(saved::PlayerIdCard));
  EXPECT_TRUE(GameStart::Shown(game->form()->screen));
  // The player may try again, and a right number then goes through.
  Confirm(*game, kName, kAdultNumber);
  ASSERT_TRUE(game->WaitForReplies());
  EXPECT_EQ(saved::Get(saved::UnderAge), 1);
}

TEST_F(Identity, NameRegisteredToTheNumberIsMatchedThroughTheEncodedQuery) {
  // A name with a blank, Chinese letters and query characters must reach the service as typed.
  const std::string holder = "李 四&name=x";
  const std::string dir = nettest::MakeTempDir();
  // Gives {"holders":{"11010519491231002X":"李 四&name=x"}}, which ties the adult's number to one
  // name.
  const std::string config = nettest::WriteFile(
      dir, "services.json", std::string(R"({"holders":{")") + kAdultNumber + R"(":")" + holder + R"("}})");
  StartService({"--config", config});
  auto game = StartGame();
  game->RunUntilTime(3.0 + GameStart::kDt);
  // This is just what would be left of the holder's name if its & went out unencoded and ended the
  // value. Being refused here and accepted with the full name shows that the whole text arrives.
  Confirm(*game, "李 四", kAdultNumber);
  ASSERT_TRUE(game->WaitForReplies());
  EXPECT_EQ(game->ErrorText(), "您的身份信息有误，请重新输入");
  Confirm(*game, holder, kAdultNumber);
  ASSERT_TRUE(game->WaitForReplies());
  EXPECT_EQ(saved::Get(saved::PlayerName), holder);
}

TEST_F(Identity, PastedTextInTheFieldsIsVerifiedThroughTheButtons) {
  StartService();
  auto game = StartGame();
  game->RunUntilTime(3.0 + GameStart::kDt);
  IDVerificantion& form = *game->form();
  // Noted without the blanks pasted around them, so the search finds the text in a log line
  // whether or not it was trimmed first.
  typed_ = {"王小明", kAdultNumber};
  game->Tap(form.nameInput->gameObject());
  ASSERT_TRUE(form.nameInput->isFocused());
  game->Paste("  王小明 ");
  game->Tap(form.idInput->gameObject());
  ASSERT_TRUE(form.idInput->isFocused());
  // With the blank and the line break this is 20 characters. It passes the length check only if
  // the ends are trimmed, and the stored number must be the bare 18.
  game->Paste(std::string(" ") + kAdultNumber + "\n");
  engine::GameObject* confirm = form.screen->transform().Find("Form/Confirm")->gameObject();
  game->Tap(confirm);
  EXPECT_FALSE(game->ErrorShown()) << game->ErrorText();
  ASSERT_TRUE(game->WaitForReplies());
  game->Frames(1);
  EXPECT_EQ(saved::Get(saved::PlayerName), "王小明");
  EXPECT_EQ(saved::Get(saved::PlayerIdCard), kAdultNumber);
  EXPECT_EQ(game->scene(), "LogoScene");
}

TEST_F(Identity, TheKeyboardAloneFillsAndSendsTheForm) {
  StartService();
  auto game = StartGame();
  game->RunUntilTime(3.0 + GameStart::kDt);
  IDVerificantion& form = *game->form();
  // The fixture's Confirm is not used here, so the typed text is noted by hand for TearDown.
  typed_ = {kName, kAdultNumber};
  game->Tap(form.nameInput->gameObject());
  game->Paste(kName);
  game->Press(engine::Key::Tab);  // on to the number
  ASSERT_TRUE(form.idInput->isFocused());
  game->Paste(kAdultNumber);
  game->Press(engine::Key::Return);
  EXPECT_FALSE(game->ErrorShown()) << game->ErrorText();
  ASSERT_TRUE(game->WaitForReplies());
  game->Frames(1);
  EXPECT_EQ(saved::Get(saved::PlayerIdCard), kAdultNumber);
  EXPECT_EQ(game->scene(), "LogoScene");
}

TEST_F(Identity, ServiceDownSaysTheConnectionWasRefusedAndLogsWhereItWent) {
  StartService();
  // Taken while the service runs. Once it has stopped, nothing listens on that port and the
  // connection is refused.
  const std::string gone = service_->BaseUrl();
  service_->Stop();
  auto game = std::make_unique<GameStart>(resources_, GameStart::ConfigFor(gone));
  game->RunUntilTime(3.0 + GameStart::kDt);
  Confirm(*game, kName, kAdultNumber);
  ASSERT_TRUE(game->WaitForReplies());
  EXPECT_TRUE(ErrorLogged("IDVerificantion erro ")) << "no line for the failure";
  EXPECT_TRUE(log_.AnyLineHas("(refused, " + gone + "/php2/IDVerification.php)")) << "the address tried";
  EXPECT_TRUE(game->ErrorShown());
  EXPECT_EQ(game->ErrorText(), engine::NetFailureMessage(engine::NetFailure::Refused));
  EXPECT_TRUE(GameStart::Shown(game->form()->screen));
  // The fields must take input again after a failure, or the player could not retry.
  EXPECT_TRUE(game->form()->nameInput->interactable);
  EXPECT_FALSE(saved::Has(saved::UnderAge));
  game->Frames(8);
  EXPECT_EQ(game->scene(), kIdentitySceneName);
}

TEST_F(Identity, ASlowCheckShowsItIsWaitingAndTakesNoSecondPress) {
  // A server that takes the connection and never answers.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  // The braces leave the port at zero, which lets the system choose a free one at bind;
  // getsockname then reads it back for the game's address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system completes connections for a listening socket by itself. With no accept call the
  // client connects and then waits for a reply.
  ASSERT_EQ(::listen(silent, 4), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
  auto game = std::make_unique<GameStart>(
      resources_, GameStart::ConfigFor("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port))));
  game->RunUntilTime(3.0 + GameStart::kDt);
  // An empty form is an error, shown in the errors' colour.
  Confirm(*game, "", "");
  ASSERT_EQ(game->ErrorText(), IDVerificantion::kMsgBadInput);
  // Taken from a real refusal, to compare with the colour of the waiting text later.
  const engine::Color errorColor = game->form()->errorTxt->color;
  Confirm(*game, kName, kAdultNumber);
  EXPECT_EQ(game->form()->requestsInFlight(), 1u);
  // The indicator comes after a second of frames (0.125 s each), not at once.
  game->Frames(6);
  // The refusal of the empty form was still showing before this press, so this also checks that a
  // new check clears it.
  EXPECT_FALSE(game->ErrorShown()) << "nothing to show in the first moment";
  // Six frames after the press were 0.75 s; three more make 1.125 s, just past the second.
  game->Frames(3);
  EXPECT_TRUE(game->ErrorShown());
  EXPECT_EQ(game->ErrorText(), IDVerificantion::kMsgWaiting);
  // Waiting is no error: it does not take the errors' colour.
  EXPECT_NE(game->form()->errorTxt->color, errorColor);
  EXPECT_EQ(game->form()->errorTxt->color, game->form()->waitingColor);
  Confirm(*game, kName, kAdultNumber);
  EXPECT_EQ(game->form()->requestsInFlight(), 1u) << "a second press while waiting sent another check";
  ::close(silent);
}

TEST_F(Identity, HttpsWithTheGeneratedAuthorityVerifies) {
  const std::string dir = nettest::MakeTempDir();
  ASSERT_TRUE(nettest::MakeCerts(dir));
  StartService({"--tls-cert", dir + "/server.pem", "--tls-key", dir + "/server.key"});
  // Without this the test could pass over plain HTTP and prove nothing about the certificate.
  ASSERT_EQ(service_->BaseUrl().rfind("https://", 0), 0u);
  auto game =
      std::make_unique<GameStart>(resources_, GameStart::ConfigFor(service_->BaseUrl(), dir + "/ca.pem"));
  game->RunUntilTime(3.0 + GameStart::kDt);
  Confirm(*game, kName, kAdultNumber);
  ASSERT_TRUE(game->WaitForReplies());
  EXPECT_EQ(saved::Get(saved::UnderAge), 1);
}

TEST_F(Identity, UntrustedCertificateIsAFailureNotAnAnswer) {
  const std::string dir = nettest::MakeTempDir();
  ASSERT_TRUE(nettest::MakeCerts(dir));
  StartService({"--tls-cert", dir + "/server.pem", "--tls-key", dir + "/server.key"});
  const std::string otherDir = nettest::MakeTempDir();
  ASSERT_TRUE(nettest::MakeCerts(otherDir));  // another authority, which did not sign the server
  auto game = std::make_unique<GameStart>(resources_,
                                          GameStart::ConfigFor(service_->BaseUrl(), otherDir + "/ca.pem"));
  game->RunUntilTime(3.0 + GameStart::kDt);
  Confirm(*game, kName, kAdultNumber);
  ASSERT_TRUE(game->WaitForReplies());
  // An error line tells a failed connection from the service saying no, and no verdict may be
  // stored for it.
  EXPECT_TRUE(ErrorLogged("IDVerificantion erro "));
  EXPECT_FALSE(saved::Has(saved::UnderAge));
}

}  // namespace
