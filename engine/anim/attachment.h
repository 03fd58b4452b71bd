#pragma once
// What a slot shows: a named procedural shape in its bone's space. The renderer
// draws it from these numbers alone; `image` names a sprite when a skin wants art.

#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine {

enum class ShapeKind { Circle, Ellipse, Polygon, RoundedRect, Stroke };

// Sizes and offsets are skeleton units (one unit is one world unit at scale 1).
// The shape is placed at `offset`, turned by `rotation` degrees, in the bone's space.
struct Attachment {
  std::string name;
  ShapeKind shape = ShapeKind::Circle;
  Vector2 offset;
  float rotation = 0;
  // Circle: size.x is the diameter. Ellipse and rounded rect: full width and height.
  Vector2 size{1, 1};
  // Rounded rect: corner radius.
  float cornerRadius = 0;
  // Stroke: line width; any filled shape: outline width (0 = filled only), drawn in a
  // darker tone of `color`.
  float lineWidth = 0;
  // Polygon (at least 3) and stroke (at least 2) points, relative to `offset`.
  std::vector<Vector2> points;
  Color color;
  // Optional name of a drawn sprite that replaces the shape (empty: draw the shape).
  std::string image;
};

const char* ShapeKindName(ShapeKind kind);

}  // namespace engine
