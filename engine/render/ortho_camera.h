#pragma once
// The orthographic camera of the 2D world: where it looks and how much of the world
// fits on screen, and the map from world units to the pixels of a target.

#include "engine/core/math.h"
#include "engine/render/affine2.h"

namespace engine {

struct OrthoCamera {
  Vector2 center{0, 0};
  // Half of the visible height in world units; the visible width follows from the
  // target's aspect ratio, so a taller phone sees less to the sides, never less height.
  float size = 5.0f;
  // Degrees counter-clockwise (a camera shake may roll the view).
  float rotation = 0.0f;

  float PixelsPerUnit(int targetHeight) const { return size > 0 ? targetHeight / (2.0f * size) : 0.0f; }
  float HalfWidth(int targetWidth, int targetHeight) const {
    return targetHeight > 0 ? size * static_cast<float>(targetWidth) / static_cast<float>(targetHeight)
                            : 0.0f;
  }

  // World units (y up) to target pixels (origin top-left, y down).
  Affine2 WorldToPixels(int targetWidth, int targetHeight) const {
    const float ppu = PixelsPerUnit(targetHeight);
    const Affine2 toPixels{ppu, 0, 0, -ppu, targetWidth * 0.5f, targetHeight * 0.5f};
    return toPixels * Affine2::Rotate(-rotation) * Affine2::Translate(-center);
  }
  Vector2 WorldToPixel(Vector2 world, int targetWidth, int targetHeight) const {
    return WorldToPixels(targetWidth, targetHeight).Apply(world);
  }
  // Pixel (origin top-left, y down) back to world units: where a tap lands.
  Vector2 PixelToWorld(Vector2 pixel, int targetWidth, int targetHeight) const {
    return WorldToPixels(targetWidth, targetHeight).Inverse().Apply(pixel);
  }
};

}  // namespace engine
