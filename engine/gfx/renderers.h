#pragma once
// What the scene asks to be drawn: sprites by name, line renderers and meshes.
// These are data only (headless); the renderer walks them each frame. Items
// draw in (sorting layer, order in layer) order; later ones cover earlier ones.

#include "engine/core/object.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

// Sorting layers, back to front.
namespace sorting {
inline constexpr int kBackground = 0;
inline constexpr int kDefault = 10;
inline constexpr int kFruit = 20;
inline constexpr int kSeeds = 30;
inline constexpr int kBird = 40;
inline constexpr int kEffects = 50;
inline constexpr int kOverlay = 60;
}  // namespace sorting

class Renderer : public Component {
 public:
  int sortingLayer = sorting::kDefault;
  int sortingOrder = 0;
  Color color = Color::white();
};

// A named procedural picture (see content/art) of `size` world units, centred
// on the object (or on `pivot`, in fractions of the size).
class SpriteRenderer : public Renderer {
 public:
  std::string sprite;
  Vector2 size{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  bool flipX = false, flipY = false;
};

// A polyline through `positions` (world space, or the object's space when
// useWorldSpace is false), widening linearly from startWidth to endWidth.
class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();

  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  void SetPosition(size_t index, Vector3 p) {
    if (index >= positions.size()) positions.resize(index + 1);
    positions[index] = p;
  }
  int positionCount() const { return static_cast<int>(positions.size()); }
};

// Coloured triangles in the object's space.
struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Color> colors;   // per vertex; empty: the renderer's colour
  std::vector<int> triangles;  // three indices a triangle
  Vector3 boundsMin, boundsMax;
  void RecalculateBounds() {
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices[0];
    for (const Vector3& v : vertices) {
      boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
      boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
    }
  }
  void Clear() {
    vertices.clear();
    colors.clear();
    triangles.clear();
  }
};

class MeshRenderer : public Renderer {
 public:
  Mesh mesh;
};

}  // namespace engine
