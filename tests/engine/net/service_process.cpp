/*
 * Runs the services binary for a test and drives an HttpClient against it. The constructor spawns
 * the child with its output on a pipe and takes the first line as the base URL, so the object is
 * ready once that line has arrived. Stop() ends and reaps the child and records its exit status,
 * which the destructor relies on too. The request helpers start a call whose callback fills a
 * local slot, then poll the client until the slot is filled or time runs out.
 */
#include "service_process.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace nettest {
namespace {

std::string SourceDir() {
  // An empty variable counts as unset, so the path compiled in is used.
  if (const char* dir = std::getenv("COORAVEL_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
  return COORAVEL_SOURCE_DIR_FALLBACK;
}

// Reads up to the first newline from fd, giving up after limit.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds limit) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waiting at most 50 ms at a time lets the loop look at the deadline again; a timeout or an
    // interrupted poll just goes round once more.
    if (poll(&p, 1, 50) <= 0) continue;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) return std::nullopt;  // the process closed its output without a line
    if (c == '\n') return line;
    line.push_back(c);
  }
  return std::nullopt;
}

}  // namespace

ServiceProcess::ServiceProcess(const std::vector<std::string>& args, bool stderrUnread) {
  stderrPath_ = MakeTempDir() + "/stderr.txt";
  int out[2];
  int err[2] = {-1, -1};
  if (pipe(out) != 0 || (stderrUnread && pipe(err) != 0)) {
    error_ = "pipe failed";
    return;
  }
  std::vector<std::string> argv = {COORAVEL_SERVICES_BIN, "--port", "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // The pointers refer to the strings inside argv, so argv must not change or go away before the
  // spawn.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child in the order added: the write end is copied onto standard
  // output first, and then both original descriptors can be closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  if (stderrUnread) {
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  const int rc = posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its copy of the write end. Otherwise a child that dies without a line
  // would not cause end of file, and ReadLine() would wait the full 10 seconds.
  close(out[1]);
  if (stderrUnread) {
    close(err[1]);
    unreadStderr_ = err[0];
  }
  // posix_spawn returns an error number directly. Setting pid_ to -1 makes a later Stop() do
  // nothing.
  if (rc != 0) {
    pid_ = -1;
    close(out[0]);
    error_ = "cannot start " + argv[0];
    return;
  }
  const auto line = ReadLine(out[0], std::chrono::seconds(10));
  close(out[0]);
  if (!line || line->rfind("http", 0) != 0) {
    // Stopping comes first because it sets exitStatus_ and lets the child finish writing the
    // standard error text quoted in the message.
    Stop();
    error_ = "no address line; exit " + std::to_string(exitStatus_) + "; stderr: " + StderrText();
    return;
  }
  baseUrl_ = *line;
}

ServiceProcess::~ServiceProcess() {
  Stop();
  // Stop() closes this pipe itself after ending a child; what remains is the case where the spawn
  // failed and Stop() returned early.
  if (unreadStderr_ >= 0) close(unreadStderr_);
}

std::string ServiceProcess::StderrText() const {
  std::ifstream in(stderrPath_);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int ServiceProcess::Stop() {
  // Besides making a second call harmless, this keeps -1 away from kill(), which would take it as
  // every process the caller may signal.
  if (pid_ <= 0) return exitStatus_;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pid_t done = 0;
  // WNOHANG makes waitpid return 0 while the child still runs, so the loop can keep to its
  // deadline.
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (done == 0) {
    kill(pid_, SIGKILL);
    // A blocking wait is enough after SIGKILL, and it reaps the child so that no zombie is left.
    waitpid(pid_, &status, 0);
  }
  // A child ended by a signal has no exit code and is reported as -1.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;
  if (unreadStderr_ >= 0) {
    close(unreadStderr_);
    unreadStderr_ = -1;
  }
  return exitStatus_;
}

std::string MakeTempDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/cooravel-test-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) return "/tmp";
  return pattern;
}

bool MakeCerts(const std::string& dir) {
  const std::string command = "bash '" + SourceDir() + "/scripts/make-cert.sh' '" + dir + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is handed out.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Poll();
    // Asking again right after Poll() avoids a sleep when that round completed the work.
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

namespace {

std::optional<engine::HttpResponse> Wait(engine::HttpClient& client,
                                         std::optional<engine::HttpResponse>& slot) {
  PollUntil(client, [&] { return slot.has_value(); });
  // Still empty if the limit passed first, which the callers return as nullopt.
  return slot;
}

}  // namespace

std::optional<engine::HttpResponse> GetAndWait(engine::HttpClient& client, const std::string& url) {
  std::optional<engine::HttpResponse> slot;
  client.Get(url, [&](const engine::HttpResponse& r) { slot = r; });
  return Wait(client, slot);
}

std::optional<engine::HttpResponse> PostFormAndWait(engine::HttpClient& client, const std::string& url,
                                                    const engine::FormFields& fields) {
  std::optional<engine::HttpResponse> slot;
  client.PostForm(url, fields, [&](const engine::HttpResponse& r) { slot = r; });
  return Wait(client, slot);
}

}  // namespace nettest
