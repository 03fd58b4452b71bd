#pragma once
// An X display for a window test: the one the environment names, or a virtual one (Xvfb) started
// here and stopped at the end (kept from resetting between windows, which refuses the next one for
// a moment), optionally with a window manager (openbox) on it. Empty when none
// can be had. Xlib stays in the .cpp: its macros (None, Status, ...) clash with ordinary names.

#include <optional>
#include <string>
#include <sys/types.h>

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

  explicit XDisplay(Kind kind = Kind::AnyDisplay);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  const std::string& name() const { return name_; }

 private:
  void StartServer();
  bool StartManager();
  bool ManagerNamed() const;
  void Stop();

  std::string name_;
  pid_t server_ = 0;
  pid_t manager_ = 0;
};

// Where the X server has the window's client area, in root coordinates: what the player sees,
// whatever SDL believes.
struct XGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const XGeometry&) const = default;
};
std::optional<XGeometry> RealGeometry(SDL_Window* window);

}  // namespace window_test
