#pragma once
// Minimal stand-in for the engine's four-cornered mesh piece, to be filled in when the
// renderer's scene components land: vertices in local units, their bounds, one colour.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <algorithm>
#include <array>
#include <cstdint>

class MeshFilter : public engine::Component {
 public:
  std::array<engine::Vector3, 4> vertices{};
  engine::Vector3 boundsMin, boundsMax;
  engine::Color color = engine::Color::white();  // the material colour
  int32_t sortingOrder = 0;

  void RecalculateBounds() {
    boundsMin = boundsMax = vertices[0];
    for (const engine::Vector3& v : vertices) {
      boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
      boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
    }
  }
};
