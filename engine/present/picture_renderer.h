#pragma once
// Draws cameras into their off-screen pictures, for the window and for headless runs
// alike: the view is drawn by the software renderer on a surface of the picture's
// size, and the pixels are kept in the picture, from where any target (the window's
// accelerated renderer included) shows them as a texture. Install one per engine.

#include "engine/gfx/camera.h"
#include "engine/render/canvas.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;
class OffscreenTarget;
class SceneRenderer;

class PictureRenderer final : public CameraRenderer {
 public:
  // Installs itself as the camera renderer for as long as it lives.
  explicit PictureRenderer(Engine& engine, const CanvasDef& canvas = {});
  ~PictureRenderer() override;
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  bool RenderCamera(Camera& camera, RenderTexture& picture) override;

 private:
  // One surface per picture size in use: the trail redraws its pictures many times a
  // second, and opening a canvas (its font) each time would cost far more than drawing.
  struct Surface {
    int width = 0, height = 0;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<SceneRenderer> renderer;
    ~Surface();
  };
  Surface* SurfaceFor(int width, int height);

  Engine& engine_;
  CanvasDef def_;
  std::vector<std::unique_ptr<Surface>> surfaces_;
};

}  // namespace engine
