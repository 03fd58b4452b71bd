#pragma once
// What a canvas draws into: an SDL renderer with a size in pixels. The window and
// the off-screen surface are the two kinds; both can copy their pixels back.

#include "engine/render/rgba_image.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  // Current output size in pixels (a window's changes when it is resized).
  int Width() const;
  int Height() const;

  // Finishes the queued drawing and copies the whole target as RGBA8, top row
  // first. Returns false (and logs) when the renderer refuses; `out` is then left empty.
  [[nodiscard]] bool ReadPixels(RgbaImage& out) const;

  // Shows the frame; nothing to do for a target nobody looks at.
  virtual void Present() {}
  // The pixels the renderer draws into, when they are in memory (SDL's software renderer
  // off screen); null for a window.
  virtual SDL_Surface* Surface() const { return nullptr; }

 protected:
  RenderTarget() = default;
  SDL_Renderer* renderer_ = nullptr;  // owned by the derived target
};

}  // namespace engine
