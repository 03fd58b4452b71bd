#pragma once
// A target on screen: an SDL window with an SDL renderer, accelerated when the
// machine has one and SDL's software renderer otherwise.

#include "engine/render/render_target.h"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowDef {
  std::string title = "Cooravel";
  int width = 540;  // phone portrait at half size by default
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool forceSoftware = false;  // skip the accelerated renderer even when one exists
  // Top-left corner in screen points; centred on the screen when not given.
  std::optional<int> x, y;
  bool fullScreen = false;  // over the whole desktop, at its resolution
  // The size is a default, not asked for: a platform shrinks it to fit a display smaller than it.
  bool fitDisplay = false;
};

class WindowTarget final : public RenderTarget {
 public:
  // Null (with a log line) when no window can be opened, e.g. without a display.
  static std::unique_ptr<WindowTarget> Create(const WindowDef& def = {});
  ~WindowTarget() override;

  // Feed every SDL event here; returns true when it resized this window (the canvas
  // picks the new size up at its next frame).
  bool HandleEvent(const SDL_Event& event);
  void Present() override;

  SDL_Window* Window() const { return window_; }
  bool Accelerated() const { return accelerated_; }

 private:
  WindowTarget() = default;
  SDL_Window* window_ = nullptr;
  bool accelerated_ = false;
  bool videoInitialised_ = false;
};

}  // namespace engine
