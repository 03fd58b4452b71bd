#pragma once
// A set of pixels of an image (rows from the top): what a picture covers, for measuring a
// render by its coverage, extent and centre instead of comparing pixels one by one.

#include "engine/core/math.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

struct PixelMask {
  int width = 0, height = 0;
  std::vector<bool> on;

  bool At(int x, int y) const { return on[static_cast<std::size_t>(y) * width + x]; }
  int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
  // Set pixels in the half-open box [x0, x1) × [y0, y1).
  int CountIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) ? 1 : 0;
    return n;
  }
  // Centre of the set pixels in image coordinates (pixel centres at +0.5); (-1, -1) when
  // none is set.
  Vector2 Centroid() const {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y)) {
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
    return n ? Vector2{static_cast<float>(sx / n), static_cast<float>(sy / n)} : Vector2{-1, -1};
  }
  // Pixels set in one mask and not the other; both must be of one size.
  int Differences(const PixelMask& o) const {
    int n = 0;
    for (std::size_t i = 0; i < on.size(); ++i) n += on[i] != o.on[i] ? 1 : 0;
    return n;
  }
};

}  // namespace engine
