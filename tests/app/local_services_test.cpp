// The services a player's game starts for itself: the real cooravel-services binary on a free
// loopback port, trusted through the certificate it made in the data folder, and gone when the
// game lets them go.

#include "app/local_services.h"

#include "service_process.h"

#include "engine/config/config.h"
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether a process of that id still exists (a zombie counts as gone: it runs nothing).
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The time service answers over HTTPS, trusting only the authority in `ca`.
bool AnswersOverHttps(const std::string& base, const std::string& ca) {
  engine::HttpClientSettings settings;
  settings.caBundle = ca;
  engine::HttpClient client(settings);
  const auto reply = nettest::GetAndWait(client, base + "/time.php");
  return reply && reply->ok;
}

TEST(LocalServices, TheBuiltServicesAreFoundBesideTheGameOrInTheBuild) {
  const std::string program = LocalServices::FindProgram();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(std::filesystem::path(program).filename(), "cooravel-services");
  EXPECT_TRUE(std::filesystem::exists(program));
}

TEST(LocalServices, StartOnLoopbackWithTheirOwnCertificateAndStopWithTheGame) {
  const std::string data = nettest::MakeTempDir();
  std::string error;
  auto services = LocalServices::Start(LocalServices::FindProgram(), data, error);
  ASSERT_NE(services, nullptr) << error;
  EXPECT_EQ(services->baseUrl().rfind("https://127.0.0.1:", 0), 0u) << services->baseUrl();
  EXPECT_EQ(services->caBundle(), data + "/certs/ca.pem");
  EXPECT_TRUE(AnswersOverHttps(services->baseUrl(), services->caBundle()));
  // The key stays the owner's.
  const auto rights = std::filesystem::status(data + "/certs/server.key").permissions();
  EXPECT_EQ(rights & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  const pid_t pid = services->pid();
  ASSERT_TRUE(Running(pid));
  services.reset();
  EXPECT_FALSE(Running(pid)) << "the services outlived the game's hold on them";
  EXPECT_NE(ReadAll(data + "/services.log").find("GET /time.php 200"), std::string::npos);
}

TEST(LocalServices, AGoodCertificateIsKeptAndAStrangerIsReplaced) {
  const std::string data = nettest::MakeTempDir();
  std::string error;
  auto first = LocalServices::Start(LocalServices::FindProgram(), data, error);
  ASSERT_NE(first, nullptr) << error;
  const std::string ca = ReadAll(first->caBundle());
  first.reset();
  auto second = LocalServices::Start(LocalServices::FindProgram(), data, error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_EQ(ReadAll(second->caBundle()), ca)
      << "a good authority was made anew: players would trust it again";
  EXPECT_NE(ReadAll(second->logFile()).find("kept the certificates"), std::string::npos);
  second.reset();

  // A server certificate that this authority did not sign (made for another folder) is no use.
  const std::string other = nettest::MakeTempDir();
  ASSERT_TRUE(nettest::MakeCerts(other));
  std::filesystem::copy_file(other + "/server.pem", data + "/certs/server.pem",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(other + "/server.key", data + "/certs/server.key",
                             std::filesystem::copy_options::overwrite_existing);
  auto third = LocalServices::Start(LocalServices::FindProgram(), data, error);
  ASSERT_NE(third, nullptr) << error;
  EXPECT_NE(ReadAll(third->logFile()).find("wrote the certificates"), std::string::npos);
  EXPECT_TRUE(AnswersOverHttps(third->baseUrl(), third->caBundle()));
}

TEST(LocalServices, StopByThemselvesWhenTheGameIsKilled) {
  // A game killed outright runs no destructor: its pipe closing is all the services learn. A
  // child process plays the game here, so that the test itself is not the one killed.
  const std::string data = nettest::MakeTempDir();
  const std::string program = LocalServices::FindProgram();
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::close(report[0]);
    std::string error;
    auto services = LocalServices::Start(program, data, error);
    const pid_t pid = services ? services->pid() : -1;
    if (::write(report[1], &pid, sizeof pid) != sizeof pid) ::_exit(1);
    ::raise(SIGKILL);
  }
  ::close(report[1]);
  pid_t pid = -1;
  ASSERT_EQ(::read(report[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
  ::close(report[0]);
  ASSERT_GT(pid, 0) << "the services did not start in the child";
  int status = 0;
  ASSERT_EQ(::waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFSIGNALED(status));
  for (int i = 0; i < 300 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(Running(pid)) << "the services outlived the killed game";
}

TEST(LocalServices, AProgramThatIsNotTheServicesIsAReasonNotAHang) {
  const std::string data = nettest::MakeTempDir();
  struct Case {
    const char* program;
    const char* said;
  };
  for (const Case& c :
       {Case{"/bin/true", "did not start"}, Case{"/nonexistent/cooravel-services", "cannot start"}}) {
    std::string error;
    EXPECT_EQ(LocalServices::Start(c.program, data, error), nullptr) << c.program;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}

}  // namespace
