/*
 * Builds a software renderer over a surface in memory and releases both together. Create returns
 * either a fully usable target or null with the reason logged.
 */
#include "engine/render/offscreen_target.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {
// Far beyond any phone screen; keeps a bad setting from asking for gigabytes.
constexpr int kMaxSide = 16384;
}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
  // Checked before anything is allocated: at four bytes a pixel, a square of the largest side
  // already takes 1 GiB.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("render: off-screen target size " + std::to_string(width) + "x" + std::to_string(height) +
               " is out of range (1.." + std::to_string(kMaxSide) + ")");
    return nullptr;
  }
  // Owned from the start, so an early return below frees whatever was already made through the
  // destructor.
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
  // ARGB8888 is the format SDL's software blitters are fastest on.
  target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (target->surface_ == nullptr) {
    Log::Error(std::string("render: cannot create off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
  if (target->renderer_ == nullptr) {
    Log::Error(std::string("render: cannot create software renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(target->renderer_, SDL_BLENDMODE_BLEND);
  return target;
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer goes first because it draws into the surface.
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

}  // namespace engine
