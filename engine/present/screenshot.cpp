/*
 * Draws one frame of the main camera off screen and returns its pixels or writes them to a file.
 */
#include "engine/present/screenshot.h"

#include "engine/core/engine.h"
#include "engine/present/scene_renderer.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/png.h"

namespace engine {

bool RenderScene(Engine& engine, int width, int height, RgbaImage& out, const CanvasDef& def) {
  auto target = OffscreenTarget::Create(width, height);
  if (!target) return false;
  const int oldWidth = engine.screenWidth(), oldHeight = engine.screenHeight();
  // The game sees the play area as its screen; the bars are the canvas's business.
  const PlayArea area = FitPlayArea(width, height, def.maxAspect);
  // Layout follows the engine's screen size, so it is swapped for the draw and put back before the
  // pixels are read.
  engine.SetScreenSize(area.width, area.height);
  {
    // The block ends the canvas and renderer while the target they draw on still exists.
    Canvas canvas(*target, def);
    SceneRenderer renderer(canvas);
    renderer.Render(engine);
  }
  engine.SetScreenSize(oldWidth, oldHeight);
  return target->ReadPixels(out);
}

bool SaveScreenshot(Engine& engine, int width, int height, const std::string& path, const CanvasDef& def) {
  RgbaImage image;
  if (!RenderScene(engine, width, height, image, def)) return false;
  return WritePng(path, image);
}

}  // namespace engine
