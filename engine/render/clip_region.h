#pragma once
// Convex regions in target pixels, as meetings of half-planes: how clip rectangles
// and fill amounts cut geometry (the cut works the same on every target).

#include <array>

namespace engine {

// Keeps the points where nx * x + ny * y + d >= 0.
struct HalfPlane {
  float nx = 0, ny = 0, d = 0;
};

struct ClipRegion {
  // Two nested clip rectangles and a fill amount's two sides.
  static constexpr int kMaxPlanes = 12;
  std::array<HalfPlane, kMaxPlanes> planes{};
  int count = 0;
};

}  // namespace engine
