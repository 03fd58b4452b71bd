#include "engine/render/window_target.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <string>
#include <string_view>

namespace engine {
namespace {

// The OpenGL device behind SDL's OpenGL renderer (its context is current once the
// renderer exists), or empty when it cannot be asked.
std::string GlDeviceName() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  const unsigned char* name = getString(kGlRenderer);
  return name == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(name));
}

// Mesa draws on the processor under these names; SDL still calls such a renderer accelerated.
bool IsSoftwareGl(std::string_view device) {
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (device.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowTarget> WindowTarget::Create(const WindowDef& def) {
  if (def.width <= 0 || def.height <= 0) {
    Log::Error("render: window size " + std::to_string(def.width) + "x" + std::to_string(def.height) +
               " must be positive");
    return nullptr;
  }
  std::unique_ptr<WindowTarget> target(new WindowTarget());
  // Reference counted by SDL, so every window takes and gives back its own share.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("render: cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  target->videoInitialised_ = true;
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  target->window_ = SDL_CreateWindow(def.title.c_str(), def.x.value_or(SDL_WINDOWPOS_CENTERED),
                                     def.y.value_or(SDL_WINDOWPOS_CENTERED), def.width, def.height, flags);
  if (target->window_ == nullptr) {
    Log::Error(std::string("render: cannot open window: ") + SDL_GetError());
    return nullptr;
  }
  const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!def.forceSoftware) {
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    target->accelerated_ = target->renderer_ != nullptr;
  }
  if (target->renderer_ == nullptr) {
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  }
  if (target->renderer_ == nullptr) {
    Log::Error(std::string("render: cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(target->renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(target->renderer_, &info) == 0) {
    const std::string device = std::string_view(info.name).starts_with("opengl") ? GlDeviceName() : "";
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || !target->accelerated_ ||
                          std::string_view(info.name) == "software" || IsSoftwareGl(device);
    Log::Info(std::string("render: window renderer '") + info.name + "'" +
              (device.empty() ? "" : " on '" + device + "'") + (software ? " (software)" : " (accelerated)"));
  }
  return target;
}

WindowTarget::~WindowTarget() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowTarget::HandleEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || window_ == nullptr) return false;
  if (event.window.windowID != SDL_GetWindowID(window_)) return false;
  // The renderer follows the window on its own; the output size is read fresh every
  // frame, so all that is left is to tell the caller.
  return event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
}

void WindowTarget::Present() {
  if (renderer_ != nullptr) SDL_RenderPresent(renderer_);
}

}  // namespace engine
