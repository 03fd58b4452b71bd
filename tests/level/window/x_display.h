#pragma once
// An X display for a window test: the one the environment names, or a virtual one (Xvfb) started
// here and stopped at the end (kept from resetting between windows, which refuses the next one for
// a moment), optionally with a window manager (openbox) on it. Every wait on those programs has a
// bound: a display that cannot be had because the programs are missing is empty (the test skips),
// one that was started and failed says why in `error()` (the test fails with it). Xlib stays in
// the .cpp: its macros (None, Status, ...) clash with ordinary names.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>

struct SDL_Window;

namespace window_test {

class XDisplay {
 public:
  enum class Kind {
    AnyDisplay,            // $DISPLAY if set, else a virtual one
    OwnWithoutManager,     // always a virtual one, bare
    OwnWithWindowManager,  // always a virtual one, with openbox on it
  };
  static constexpr int kWidth = 1280, kHeight = 1024;
  // How long the server may take to report its display, and the manager to take the screen.
  static constexpr std::chrono::seconds kServerWait{10}, kManagerWait{10};

  explicit XDisplay(Kind kind = Kind::AnyDisplay);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // ":N", or empty when there is no display.
  const std::string& name() const { return name_; }
  // Why there is no display although its programs were there (empty otherwise).
  const std::string& error() const { return error_; }
  // Kills the programs started here at once, without waiting for them: for a test that must end
  // while a call into SDL or Xlib is blocked on the display.
  void Abandon() const noexcept;

 private:
  void StartServer();
  bool StartManager();
  bool ManagerNamed() const;
  bool ManagerMaps() const;
  void Stop();

  std::string name_, error_;
  pid_t server_ = 0;
  pid_t manager_ = 0;
};

// A bound on calls that may block inside SDL or Xlib with no time-out of their own (SDL waits for
// the X server to map a new window, without limit): if the scope is still running after `limit`,
// it writes which test was waiting for what, stops the display's programs and ends the test
// process with a failure, rather than letting it hang until ctest's time-out.
class Deadline {
 public:
  Deadline(const XDisplay& display, std::chrono::milliseconds limit, std::string what);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable over_;
  bool done_ = false;
  std::thread watch_;  // last: it starts once the rest is made
};

// Where the X server has the window's client area, in root coordinates: what the player sees,
// whatever SDL believes.
struct XGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const XGeometry&) const = default;
};
std::optional<XGeometry> RealGeometry(SDL_Window* window);

}  // namespace window_test
