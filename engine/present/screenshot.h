#pragma once
// A picture of the current scene: drawn off screen at a chosen size and written
// as PNG (the screenshot tool, the README's pictures, tests).

#include "engine/render/canvas.h"
#include "engine/render/rgba_image.h"

#include <string>

namespace engine {

class Engine;

// Draws the scene at width x height (the engine's screen size is set to the play
// area of that size for the draw, see CanvasDef::maxAspect) into `out`; false (logged) when no off-screen
// target can be made.
bool RenderScene(Engine& engine, int width, int height, RgbaImage& out, const CanvasDef& canvas = {});
bool SaveScreenshot(Engine& engine, int width, int height, const std::string& path,
                    const CanvasDef& canvas = {});

}  // namespace engine
