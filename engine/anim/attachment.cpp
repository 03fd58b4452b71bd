/*
 * Maps each shape kind to a fixed lowercase word; a value outside the enumerators leaves the
 * switch and gives "circle".
 */
#include "engine/anim/attachment.h"

namespace engine {

const char* ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Circle:
      return "circle";
    case ShapeKind::Ellipse:
      return "ellipse";
    case ShapeKind::Polygon:
      return "polygon";
    case ShapeKind::RoundedRect:
      return "rect";
    case ShapeKind::Stroke:
      return "stroke";
  }
  return "circle";
}

}  // namespace engine
