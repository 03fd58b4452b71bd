#include "x_display.h"

// clang-format off
#include <gtest/gtest.h>  // before Xlib, whose macro None breaks it
// clang-format on
#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace window_test {
namespace {

// The descriptor on which the virtual server reports its display number, in the server.
constexpr int kDisplayFd = 3;
constexpr std::chrono::milliseconds kPoll{50};
// How long a probe window may wait for the window manager to map it before it is asked again.
constexpr std::chrono::milliseconds kProbeWait{1000};
// How long a stopped program may take to go before it is killed.
constexpr std::chrono::seconds kStopWait{5};

// The servers get no share of the test's output: a test that dies would otherwise leave one
// holding ctest's pipe open, and ctest would wait for it. `passFd`, when given, is the program's
// descriptor kDisplayFd.
pid_t SpawnQuiet(const char* program, char* const argv[], char* const env[], int passFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, kDisplayFd);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, env);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// The display the environment named before any test ran: the tests point DISPLAY at servers of
// their own, which are gone once their test ends.
const std::string& GivenDisplay() {
  static const std::string given = [] {
    const char* display = std::getenv("DISPLAY");
    return std::string(display != nullptr ? display : "");
  }();
  return given;
}

// Whether the program has ended (and is reaped).
bool Ended(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }

std::string Seconds(std::chrono::seconds s) { return std::to_string(s.count()) + " s"; }

}  // namespace

XDisplay::XDisplay(Kind kind) {
  if (kind == Kind::AnyDisplay) {
    if (const std::string& given = GivenDisplay(); !given.empty()) {
      name_ = given;
      return;
    }
  }
  StartServer();
  if (!name_.empty() && kind == Kind::OwnWithWindowManager && !StartManager()) name_.clear();
}
XDisplay::~XDisplay() { Stop(); }

// Xvfb picks a free display number itself and writes it on a pipe once it takes connections: two
// tests starting servers at once never share a number, and nothing is guessed from socket files.
void XDisplay::StartServer() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe for Xvfb to report its display on";
    return;
  }
  // Kept off kDisplayFd itself, so that the server's copy is a fresh one (without close-on-exec).
  const int writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, kDisplayFd + 1);
  ::close(fds[1]);
  if (writeEnd < 0) {
    ::close(fds[0]);
    error_ = "no descriptor for Xvfb to report its display on";
    return;
  }
  const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  const std::string fd = std::to_string(kDisplayFd);
  char* argv[] = {const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"),
                  const_cast<char*>(fd.c_str()),  const_cast<char*>("-screen"),
                  const_cast<char*>("0"),         const_cast<char*>(screen.c_str()),
                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                  const_cast<char*>("-noreset"),  nullptr};
  server_ = SpawnQuiet("Xvfb", argv, environ, writeEnd);
  ::close(writeEnd);   // the server holds the only writer now: its end is our end of file
  if (server_ == 0) {  // not installed
    ::close(fds[0]);
    return;
  }
  std::string number;
  const auto end = std::chrono::steady_clock::now() + kServerWait;
  bool closed = false;
  while (number.find('\n') == std::string::npos && !closed) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[16];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      number.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      closed = true;
    }
  }
  ::close(fds[0]);
  if (const size_t line = number.find('\n'); line != std::string::npos && line > 0) {
    name_ = ":" + number.substr(0, line);
    return;
  }
  error_ = closed ? "Xvfb ended before it reported a display"
                  : "Xvfb reported no display within " + Seconds(kServerWait);
  Stop();
}

// openbox on the display; true once it has taken the screen (it names itself on the root window)
// and maps windows.
bool XDisplay::StartManager() {
  const std::string displayArg = "DISPLAY=" + name_;
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
  }
  env.push_back(const_cast<char*>(displayArg.c_str()));
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>("openbox"), nullptr};
  manager_ = SpawnQuiet("openbox", argv, env.data());
  if (manager_ == 0) return false;  // not installed
  // It needs a moment to take the screen; a window made before would be left undecorated.
  const auto end = std::chrono::steady_clock::now() + kManagerWait;
  while (std::chrono::steady_clock::now() < end) {
    if (Ended(manager_)) {
      manager_ = 0;
      error_ = "openbox ended before it took the display " + name_;
      return false;
    }
    if (ManagerNamed() && ManagerMaps()) return true;
    std::this_thread::sleep_for(kPoll);
  }
  error_ = "openbox did not take the display " + name_ + " and map a window within " + Seconds(kManagerWait);
  return false;
}

// Whether the root window names a manager's window.
bool XDisplay::ManagerNamed() const {
  ::Display* x = XOpenDisplay(name_.c_str());
  if (x == nullptr) return false;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
  bool named = false;
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    named = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            count == 1;
    if (data != nullptr) XFree(data);
  }
  XCloseDisplay(x);
  return named;
}

// Whether the manager maps a window now: it names itself on the root window before it has
// finished starting, and a window asked to map in that moment can be lost for good (SDL would then
// wait for it without end). A probe window of our own, mapped and awaited for a moment, shows that
// map requests are being served.
bool XDisplay::ManagerMaps() const {
  ::Display* x = XOpenDisplay(name_.c_str());
  if (x == nullptr) return false;
  const ::Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(x, probe, StructureNotifyMask);
  XMapWindow(x, probe);
  XFlush(x);
  bool mapped = false;
  const auto end = std::chrono::steady_clock::now() + kProbeWait;
  while (!mapped && std::chrono::steady_clock::now() < end) {
    XEvent event;
    if (XCheckTypedWindowEvent(x, probe, MapNotify, &event)) {
      mapped = true;
    } else {
      pollfd p{ConnectionNumber(x), POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(kPoll.count()));
    }
  }
  XDestroyWindow(x, probe);
  XCloseDisplay(x);
  return mapped;
}

void XDisplay::Stop() {
  for (pid_t* pid : {&manager_, &server_}) {
    if (*pid <= 0) continue;
    ::kill(*pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + kStopWait;
    while (!Ended(*pid)) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(*pid, SIGKILL);
        ::waitpid(*pid, nullptr, 0);  // a killed program always goes
        break;
      }
      std::this_thread::sleep_for(kPoll);
    }
    *pid = 0;
  }
}

void XDisplay::Abandon() const noexcept {
  for (const pid_t pid : {manager_, server_})
    if (pid > 0) ::kill(pid, SIGKILL);
}

Deadline::Deadline(const XDisplay& display, std::chrono::milliseconds limit, std::string what)
    : watch_([this, &display, limit, what = std::move(what)] {
        std::unique_lock lock(mutex_);
        if (over_.wait_for(lock, limit, [this] { return done_; })) return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "\n%s%s%s: still %s after %lld ms on %s; the test ends here as a failure\n",
                     test ? test->test_suite_name() : "", test ? "." : "",
                     test ? test->name() : "window test", what.c_str(), static_cast<long long>(limit.count()),
                     display.name().c_str());
        std::fflush(stderr);
        display.Abandon();
        std::_Exit(1);
      }) {}

Deadline::~Deadline() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  over_.notify_one();
  watch_.join();
}

std::optional<XGeometry> RealGeometry(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  ::Display* x = info.info.x11.display;
  XSync(x, False);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, info.info.x11.window, &attributes) == 0) return std::nullopt;
  int rootX = 0, rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, info.info.x11.window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
  return XGeometry{rootX, rootY, attributes.width, attributes.height};
}

}  // namespace window_test
