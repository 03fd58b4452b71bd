#pragma once
// A target with no window: an SDL surface drawn by SDL's software renderer. Needs no
// display (headless tests, screenshots, the in-game photo).

#include "engine/render/render_target.h"

#include <memory>

struct SDL_Surface;

namespace engine {

class OffscreenTarget final : public RenderTarget {
 public:
  // Null (with a log line) when the size is not positive or SDL refuses.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height);
  ~OffscreenTarget() override;
  SDL_Surface* Surface() const override { return surface_; }

 private:
  OffscreenTarget() = default;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
