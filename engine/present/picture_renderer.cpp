#include "engine/present/picture_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gfx/render_texture.h"
#include "engine/present/scene_renderer.h"
#include "engine/render/offscreen_target.h"

#include <string>

namespace engine {
namespace {
// Surfaces above this many pixels (the photo, screenshots) are let go right after their
// picture: they are drawn once per tap or key press and would hold megabytes. Smaller
// ones (the trail's, redrawn twenty times a second) stay.
constexpr long kKeepPixels = 512L * 512L;
}  // namespace

PictureRenderer::Surface::~Surface() {
  // The canvas's textures belong to the target's renderer: they go first.
  renderer.reset();
  canvas.reset();
  target.reset();
}

PictureRenderer::PictureRenderer(Engine& engine, const CanvasDef& canvas) : engine_(engine), def_(canvas) {
  Camera::SetRenderer(this);
}

PictureRenderer::~PictureRenderer() {
  if (Camera::renderer() == this) Camera::SetRenderer(nullptr);
}

PictureRenderer::Surface* PictureRenderer::SurfaceFor(int width, int height) {
  for (auto& s : surfaces_) {
    if (s->width == width && s->height == height) return s.get();
  }
  auto surface = std::make_unique<Surface>();
  surface->width = width;
  surface->height = height;
  surface->target = OffscreenTarget::Create(width, height);
  if (!surface->target) return nullptr;
  surface->canvas = std::make_unique<Canvas>(*surface->target, def_);
  surface->renderer = std::make_unique<SceneRenderer>(*surface->canvas);
  return surfaces_.emplace_back(std::move(surface)).get();
}

bool PictureRenderer::RenderCamera(Camera& camera, RenderTexture& picture) {
  const int width = picture.width, height = picture.height;
  Surface* surface = SurfaceFor(width, height);
  if (surface == nullptr) {
    Log::Error("render: cannot draw camera '" + camera.name() + "' into picture '" + picture.textureName +
               "' of " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  // The view and the interface lay themselves out for the screen: for the draw, the
  // screen is the picture.
  const int screenWidth = engine_.screenWidth(), screenHeight = engine_.screenHeight();
  engine_.SetScreenSize(width, height);
  surface->renderer->RenderView(engine_, camera);
  engine_.SetScreenSize(screenWidth, screenHeight);
  RgbaImage pixels;
  const bool read = surface->target->ReadPixels(pixels);
  if (static_cast<long>(width) * height > kKeepPixels) {
    std::erase_if(surfaces_, [surface](const auto& s) { return s.get() == surface; });
  }
  if (!read) return false;
  picture.Store(std::move(pixels));
  return true;
}

}  // namespace engine
