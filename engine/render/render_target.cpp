/*
 * Asks SDL for the renderer's output size and copies its pixels into memory. The size is queried
 * on each call rather than stored, so it follows a resize. ReadPixels fills a local picture and
 * moves it into `out` only once the read has succeeded.
 */
#include "engine/render/render_target.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <string>

namespace engine {

// A missing renderer or a failed query reads as 0, so callers must expect a zero size.
int RenderTarget::Width() const {
  int w = 0, h = 0;
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return 0;
  return w;
}

int RenderTarget::Height() const {
  int w = 0, h = 0;
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return 0;
  return h;
}

bool RenderTarget::ReadPixels(RgbaImage& out) const {
  out = {};
  int w = 0, h = 0;
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log::Error("render: cannot read pixels: the target has no renderer or no size");
    return false;
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(image.ByteSize());
  // RGBA32 names the byte order R, G, B, A in memory whatever the machine's endianness.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
    Log::Error(std::string("render: SDL_RenderReadPixels failed: ") + SDL_GetError());
    return false;
  }
  out = std::move(image);
  return true;
}

}  // namespace engine
