#include "x_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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

// The servers get no share of the test's output: a test that dies would otherwise leave one
// holding ctest's pipe open, and ctest would wait for it.
pid_t SpawnQuiet(const char* program, char* const argv[], char* const env[]) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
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

void XDisplay::StartServer() {
  for (int number = 90 + static_cast<int>(::getpid() % 50); number < 190; number += 7) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(socket)) continue;  // someone else's
    const std::string display = ":" + std::to_string(number);
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    char* argv[] = {
        const_cast<char*>("Xvfb"), const_cast<char*>(display.c_str()), const_cast<char*>("-screen"),
        const_cast<char*>("0"),    const_cast<char*>(screen.c_str()),  const_cast<char*>("-nolisten"),
        const_cast<char*>("tcp"),  const_cast<char*>("-noreset"),      nullptr};
    server_ = SpawnQuiet("Xvfb", argv, environ);
    if (server_ == 0) return;  // not installed
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
      if (::waitpid(server_, nullptr, WNOHANG) == server_) break;  // it gave up
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (std::filesystem::exists(socket)) {
      name_ = display;
      return;
    }
    Stop();
  }
}

// openbox on the display; true once it has taken the screen (it names itself on the root window).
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
  if (manager_ == 0) return false;
  // It needs a moment to take the screen; a window made before would be left undecorated.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(manager_, nullptr, WNOHANG) == manager_) {
      manager_ = 0;
      return false;
    }
    if (ManagerNamed()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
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

void XDisplay::Stop() {
  for (pid_t* pid : {&manager_, &server_}) {
    if (*pid > 0) {
      ::kill(*pid, SIGTERM);
      ::waitpid(*pid, nullptr, 0);
      *pid = 0;
    }
  }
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
