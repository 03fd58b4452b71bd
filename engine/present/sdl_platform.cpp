#include "engine/present/sdl_platform.h"

#include "engine/core/log.h"
#include "engine/present/window_manager.h"
#include "engine/store/prefs.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_b:
      return Key::B;
    case SDLK_c:
      return Key::C;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back button
      return Key::Escape;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(Engine& engine, const WindowDef& window,
                                                 const CanvasDef& canvas) {
  auto platform = std::unique_ptr<SdlPlatform>(new SdlPlatform());
  // Held across the window's making, so that reading the displays first costs no second start.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("window: cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  WindowDef def = window;
  // Full screen comes after the window is made: how to do it depends on whether a window
  // manager runs, and only a window can ask.
  def.fullScreen = false;
  if (def.x && def.y) {
    std::vector<ScreenRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r{};
      if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    if (!MostlyOnADisplay({*def.x, *def.y, def.width, def.height, false}, displays)) {
      Log::Info("window: the stored place " + std::to_string(*def.x) + "," + std::to_string(*def.y) +
                " is not mostly on any display; the window opens centred on the primary display");
      def.x.reset();
      def.y.reset();
    }
  }
  SDL_Rect usable{};
  if (def.fitDisplay && !def.x && !def.y && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const WindowSize fitted =
        FitWindowToDisplay(def.width, def.height, {usable.x, usable.y, usable.w, usable.h});
    if (fitted.width != def.width || fitted.height != def.height) {
      Log::Info("window: " + std::to_string(def.width) + "x" + std::to_string(def.height) +
                " does not fit the " + std::to_string(usable.w) + "x" + std::to_string(usable.h) +
                " display; it opens at " + std::to_string(fitted.width) + "x" +
                std::to_string(fitted.height));
      def.width = fitted.width;
      def.height = fitted.height;
    }
  }
  platform->window_ = WindowTarget::Create(def);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!platform->window_) return nullptr;
  platform->windowManager_ = HasWindowManager(platform->window_->Window());
  CanvasDef canvasDef = canvas;
  canvasDef.firstFrameAsShapes = true;  // the window shows its first frame as soon as it did before pictures
  platform->canvas_ = std::make_unique<Canvas>(*platform->window_, canvasDef);
  platform->renderer_ = std::make_unique<SceneRenderer>(*platform->canvas_);
  platform->maxAspect_ = canvas.maxAspect;
  platform->windowed_ = {def.x.value_or(0), def.y.value_or(0), def.width, def.height, false};
  platform->KeepWindowedPlace();
  if (window.fullScreen) platform->SetFullScreen(true);
  platform->FitScreen(engine);
  SDL_StartTextInput();
  return platform;
}

SdlPlatform::~SdlPlatform() {
  renderer_.reset();
  canvas_.reset();
  window_.reset();
}

PlayArea SdlPlatform::Area() const { return FitPlayArea(window_->Width(), window_->Height(), maxAspect_); }

void SdlPlatform::FitScreen(Engine& engine) {
  const PlayArea area = Area();
  engine.SetScreenSize(area.width, area.height);
  engine.SetScreenOrigin(area.x, window_->Height() - area.y - area.height);
}

// Drawable pixels (origin top-left) to screen pixels of the play area (origin
// bottom-left). A press on a bar lands off the screen and so hits nothing.
Vector2 SdlPlatform::FromDrawable(float x, float y) const {
  const PlayArea area = Area();
  return {x - static_cast<float>(area.x), static_cast<float>(area.y + area.height) - y};
}

// Window coordinates (origin top-left, in window points) to screen pixels; window points
// and drawable pixels differ on high-density screens.
Vector2 SdlPlatform::ToScreen(float windowX, float windowY) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_->Window(), &ww, &wh);
  const float sx = static_cast<float>(window_->Width()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(window_->Height()) / static_cast<float>(std::max(wh, 1));
  return FromDrawable(windowX * sx, windowY * sy);
}

bool SdlPlatform::PumpEvents(Engine& engine) {
  InputState& input = engine.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    window_->HandleEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitScreen(engine);
        // A player who leaves the window may not come back (a laptop lid, a dying battery):
        // what was saved so far is synced to the disk.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Prefs::SaveAndSync();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED) {
          KeepWindowedPlace();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; their mouse echo would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          input.QueuePointerDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        } else {
          input.QueuePointerUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          input.QueuePointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const Vector2 at = FromDrawable(e.tfinger.x * static_cast<float>(window_->Width()),
                                        e.tfinger.y * static_cast<float>(window_->Height()));
        if (e.type == SDL_FINGERDOWN) {
          input.QueuePointerDown(at);
        } else if (e.type == SDL_FINGERUP) {
          input.QueuePointerUp(at);
        } else {
          input.QueuePointerMove(at);
        }
        break;
      }
      case SDL_KEYDOWN:
        if (HandleDesktopKey(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0, input)) break;
        if (e.key.repeat == 0) {
          if (auto key = KeyOf(e.key.keysym.sym)) input.QueueKeyDown(*key);
        }
        break;
      case SDL_KEYUP:
        if (auto key = KeyOf(e.key.keysym.sym)) input.QueueKeyUp(*key);
        break;
      case SDL_TEXTINPUT:
        input.QueueText(e.text.text);
        break;
      case SDL_MOUSEWHEEL: {
        // Natural scrolling flips the sign; the game always wants "up" as positive.
        const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        if (notches != 0) input.QueueWheel(notches);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

// The keys a desktop player expects of any window, which the game never sees: F11 and
// Alt+Return switch full screen, Ctrl+V pastes (SDL sends no text for a paste).
bool SdlPlatform::HandleDesktopKey(int sym, int mod, bool repeat, InputState& input) {
  const bool alt = (mod & KMOD_ALT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    if (!repeat) ToggleFullScreen();
    return true;
  }
  if (ctrl && sym == SDLK_v) {
    if (SDL_HasClipboardText() == SDL_TRUE) {
      if (char* text = SDL_GetClipboardText()) {
        input.QueueText(text);
        SDL_free(text);
      }
    }
    return true;
  }
  return false;
}

void SdlPlatform::ToggleFullScreen() { SetFullScreen(!FullScreen()); }

void SdlPlatform::SetFullScreen(bool on) {
  if (on == FullScreen()) return;
  SDL_Window* window = window_->Window();
  if (windowManager_) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
    }
    return;
  }
  // With no manager to act on the request, SDL would take the window for display-sized while it
  // stays as it was (drawn off its edges, black); the window covers the display itself instead.
  // There is no frame to mind, so the kept place is the window's own.
  if (on) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) {
      Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
      return;
    }
    coversDisplay_ = true;
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
  } else {
    coversDisplay_ = false;
    SDL_SetWindowSize(window, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
  }
}

bool SdlPlatform::FullScreen() const {
  return coversDisplay_ || (SDL_GetWindowFlags(window_->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Full screen has no size or place of its own to keep: the window comes back from it
// (and opens next time) where it last was as a window. The place kept is the frame's corner, as a
// window manager places a new window by it: the window's own corner (below the title bar) would
// open it a title bar lower each time.
void SdlPlatform::KeepWindowedPlace() {
  if (FullScreen()) return;
  SDL_Window* window = window_->Window();
  SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    windowed_.x -= left;
    windowed_.y -= top;
  }
}

WindowPlace SdlPlatform::Place() const {
  WindowPlace place = windowed_;
  place.fullScreen = FullScreen();
  return place;
}

// Every 600 frames (ten seconds at 60 fps) an info line says what the canvas sent to the
// renderer a frame, so a run with --verbose shows the draw calls of a window as it plays.
void SdlPlatform::ReportSent() {
  constexpr uint64_t kEvery = 600;
  const FrameStats& stats = canvas_->LastFrameStats();
  ++framesDrawn_;
  ++sent_.frames;
  sent_.calls += stats.batches;
  sent_.vertices += stats.vertices;
  sent_.triangles += stats.triangles;
  sent_.filled += stats.filledPixels;
  sent_.made += stats.picturesMade;
  sent_.shapes += stats.asShapes;
  if (sent_.frames < kEvery) return;
  const auto mean = [&](uint64_t total) { return std::to_string((total + sent_.frames / 2) / sent_.frames); };
  Log::Info("render: frames " + std::to_string(framesDrawn_ - sent_.frames + 1) + "-" +
            std::to_string(framesDrawn_) + ": " + mean(sent_.calls) + " draw calls, " + mean(sent_.vertices) +
            " vertices, " + mean(sent_.triangles) + " triangles, " +
            std::to_string(static_cast<long long>(sent_.filled / static_cast<double>(sent_.frames) / 1000)) +
            "k pixels filled a frame; " + std::to_string(sent_.made) + " pictures made, " +
            std::to_string(sent_.shapes) + " drawings as shapes in all");
  sent_ = {};
}

void SdlPlatform::EndFrame(Engine& engine) {
  renderer_->Render(engine);
  window_->Present();
  ReportSent();
#if defined(__EMSCRIPTEN__)
  // After the frame the fields have taken this frame's typing: the page's text box follows them.
  textEntry_.Sync(Area());
  if (!presented_) {
    presented_ = true;
    // The page's loading cover gives way once the game has drawn something of its own.
    EM_ASM({
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    });
  }
  // The browser calls each frame at its display rate; a wait here would only hold up the tab.
  return;
#endif
  // Vsync usually paces us; without it (or above the target) wait out the rest of the frame.
  const int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t frameTicks = frequency / static_cast<uint64_t>(fps);
  const uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameTicks_ != 0 && now - lastFrameTicks_ < frameTicks) {
    const uint64_t waitMs = (frameTicks - (now - lastFrameTicks_)) * 1000 / frequency;
    if (waitMs > 0) SDL_Delay(static_cast<uint32_t>(waitMs));
  }
  lastFrameTicks_ = SDL_GetPerformanceCounter();
}

}  // namespace engine
