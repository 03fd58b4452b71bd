#pragma once
// Minimal stand-in for the engine's line component, to be filled in when the renderer's
// scene components land: a polyline in local units.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <cstddef>
#include <vector>

class LineRenderer : public engine::Component {
 public:
  std::vector<engine::Vector3> positions{engine::Vector3{}, engine::Vector3{}};

  void SetPosition(size_t index, engine::Vector3 p) {
    if (index >= positions.size()) positions.resize(index + 1);
    positions[index] = p;
  }
  void SetPositions(const std::vector<engine::Vector3>& points) { positions = points; }
};
