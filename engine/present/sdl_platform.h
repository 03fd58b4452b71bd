#pragma once
// The desktop window as the engine's platform: SDL events become queued input
// (mouse and touch as the primary pointer, the game's keys, typed text), window
// resizes become the screen size (the play area, when the canvas keeps to a column), and every frame is
// drawn, presented and paced to the target frame rate.

#include "engine/core/engine.h"
#include "engine/present/browser_text_entry.h"
#include "engine/present/scene_renderer.h"
#include "engine/present/window_place.h"
#include "engine/render/canvas.h"
#include "engine/render/window_target.h"

#include <cstdint>
#include <memory>

namespace engine {

class SdlPlatform final : public Platform {
 public:
  // Null (logged) when no window can be opened.
  static std::unique_ptr<SdlPlatform> Create(Engine& engine, const WindowDef& window,
                                             const CanvasDef& canvas);
  ~SdlPlatform() override;

  bool PumpEvents(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  Canvas& canvas() { return *canvas_; }
  // Where the window is now (its last windowed size and place when full screen), to be
  // kept for the next run.
  WindowPlace Place() const;
  bool FullScreen() const;
  // The window, for reading back what was shown.
  const WindowTarget& window() const { return *window_; }

 private:
  SdlPlatform() = default;
  bool HandleDesktopKey(int sym, int mod, bool repeat, InputState& input);
  void ToggleFullScreen();
  void SetFullScreen(bool on);
  void ReportSent();
  void KeepWindowedPlace();
  PlayArea Area() const;
  void FitScreen(Engine& engine);
  Vector2 FromDrawable(float x, float y) const;
  Vector2 ToScreen(float windowX, float windowY) const;

  std::unique_ptr<WindowTarget> window_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<SceneRenderer> renderer_;
  uint64_t lastFrameTicks_ = 0;
  // What the canvas sent, summed over the frames since the last report (info log).
  struct Sent {
    uint64_t frames = 0, calls = 0, vertices = 0, triangles = 0, made = 0, shapes = 0;
    double filled = 0;
  };
  Sent sent_;
  uint64_t framesDrawn_ = 0;
  WindowPlace windowed_;  // the window's last size and place when not full screen
  float maxAspect_ = 0;   // of the canvas: the engine's screen is its play area
  BrowserTextEntry textEntry_;
  bool presented_ = false;  // a frame has been shown
  bool windowManager_ = true;
  bool coversDisplay_ = false;  // full screen done by hand, with no window manager to ask
};

}  // namespace engine
