/*
 * Gives a test a canvas to draw on and its pixels to measure. A test derives from the fixture,
 * calls Open first, since Draw uses both pointers it sets, and then calls Draw for each frame it
 * wants as an image. The mask functions turn such an image into one flag per pixel.
 */
#pragma once
// Helpers for the renderer tests: an off-screen canvas and pixel masks to measure
// what was drawn (coverage, extents, centroids) instead of comparing checksums.

#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/pixel_mask.h"
#include "engine/render/rgba_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace engine::test {

// Alpha is ignored and the tolerance is inclusive per channel: at 8, a red of 247 matches 255 and
// 246 does not.
inline bool Near(Rgba8 p, Rgba8 q, int tolerance = 8) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

using Mask = PixelMask;

inline Mask MaskOf(const RgbaImage& image, const std::function<bool(Rgba8)>& inside) {
  Mask m{image.width, image.height, std::vector<bool>(static_cast<std::size_t>(image.width) * image.height)};
  // Flags are stored row by row: in an image 3 wide, pixel (1, 2) is flag 2 * 3 + 1 = 7.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      m.on[static_cast<std::size_t>(y) * image.width + x] = inside(image.At(x, y));
  return m;
}

inline Mask MaskNear(const RgbaImage& image, Rgba8 color, int tolerance = 8) {
  return MaskOf(image, [&](Rgba8 p) { return Near(p, color, tolerance); });
}

// A canvas on an off-screen target with a black background.
class CanvasFixture : public ::testing::Test {
 protected:
  void Open(int width, int height, const CanvasDef& def = {}) {
    target_ = OffscreenTarget::Create(width, height);
    ASSERT_NE(target_, nullptr);
    canvas_ = std::make_unique<Canvas>(*target_, def);
  }
  RgbaImage Draw(const std::function<void(Canvas&)>& draw, Color clear = Color::black()) {
    canvas_->BeginFrame(clear);
    draw(*canvas_);
    canvas_->EndFrame();
    RgbaImage image;
    // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns an image.
    EXPECT_TRUE(target_->ReadPixels(image));
    return image;
  }

  // Declared before the canvas so that it is destroyed after it.
  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<Canvas> canvas_;
};

inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kBlack{0, 0, 0, 255};
inline constexpr Color kRedColor{1, 0, 0, 1};
inline constexpr Color kBlueColor{0, 0, 1, 1};

}  // namespace engine::test
