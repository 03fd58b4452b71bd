#pragma once
// Cuts simple polygons (convex or concave, either winding) into triangles by ear
// clipping; convex ones take the cheap fan. Keeps its scratch between calls.

#include "engine/core/math.h"

#include <span>
#include <vector>

namespace engine {

class Triangulator {
 public:
  // Appends index triples (into `points`) to `triangles`. Returns false when the outline
  // is not a simple polygon (crossing edges): the triangles found until then are kept,
  // so a bad shape draws partly instead of not at all.
  bool Triangulate(std::span<const Vector2> points, std::vector<int>& triangles);

  // Positive for counter-clockwise outlines.
  static float SignedArea(std::span<const Vector2> points);
  // True for convex outlines that wind once (a pentagram's turns all agree, yet it is
  // not convex, which is why the edge directions are counted too).
  static bool IsConvex(std::span<const Vector2> points);

 private:
  std::vector<int> ring_;
};

}  // namespace engine
