#include "app/local_services.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kProgramName = "cooravel-services";
constexpr int kAddressMaxBytes = 256;

using Clock = std::chrono::steady_clock;

// The first line the services print, their base address; empty if none came in time (or the
// process ended first).
std::string ReadAddress(int fd, Clock::time_point deadline) {
  std::string line;
  while (line.size() < kAddressMaxBytes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

// Waits up to `seconds` for the child to end; true when it did (and was reaped).
bool WaitForExit(pid_t pid, double seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::string LocalServices::FindProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path beside = self.parent_path() / kProgramName;
  if (::access(beside.c_str(), X_OK) == 0) return beside.string();
#if defined(COORAVEL_SERVICES_BUILT) && defined(COORAVEL_BUILD_TREE)
  // Only a program of the build tree uses the build's services: an installed or unpacked game
  // that lacks its own must not pick up whatever another build left on this machine.
  const std::string tree = std::string(COORAVEL_BUILD_TREE) + "/";
  if (self.string().rfind(tree, 0) == 0 && ::access(COORAVEL_SERVICES_BUILT, X_OK) == 0)
    return COORAVEL_SERVICES_BUILT;
#endif
  return {};
}

std::unique_ptr<LocalServices> LocalServices::Start(const std::string& program, const std::string& dataDir,
                                                    std::string& error) {
  std::unique_ptr<LocalServices> s(new LocalServices());
  const std::string certDir = dataDir + "/certs";
  s->caBundle_ = certDir + "/ca.pem";
  s->logFile_ = dataDir + "/services.log";

  // Every descriptor the game keeps is close-on-exec, so the services hold only their own ends.
  int life[2] = {-1, -1}, out[2] = {-1, -1};
  if (::pipe2(life, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    for (int fd : {life[0], life[1], out[0], out[1]}) CloseIfOpen(fd);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, life[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, s->logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Not the game's process group: a Ctrl+C in the terminal reaches the game, which then stops
  // them in order, instead of both at once.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGPIPE, SIGHUP}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attributes, &defaults);

  std::vector<std::string> args = {program, "--port", "0", "--cert-dir", certDir, "--stop-with-stdin"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(life[0]);
  ::close(out[1]);
  if (spawned != 0) {
    error = "cannot start " + program + ": " + std::strerror(spawned);
    ::close(life[1]);
    ::close(out[0]);
    return nullptr;
  }
  s->pid_ = pid;
  s->lifeline_ = life[1];

  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(kStartSeconds));
  const std::string address = ReadAddress(out[0], deadline);
  // Nothing more is read from them; they print only the one line.
  ::close(out[0]);
  if (address.rfind("https://127.0.0.1:", 0) != 0) {
    error = program + " did not start (see " + s->logFile_ + ")";
    return nullptr;  // the destructor stops whatever did start
  }
  s->baseUrl_ = address;
  return s;
}

LocalServices::~LocalServices() {
  // The closed pipe is the order to stop; SIGTERM as well, in case they no longer read it.
  CloseIfOpen(lifeline_);
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  if (!WaitForExit(pid_, kStopSeconds)) {
    ::kill(pid_, SIGKILL);
    WaitForExit(pid_, kStopSeconds);
  }
}
