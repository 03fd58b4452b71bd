#pragma once
// An orthographic camera: `orthographicSize` is half the visible height in world
// units; the width follows the screen's aspect. Converts between screen pixels
// (origin bottom-left) and world space.

#include "engine/core/object.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x87c6e8);
  int depth = 0;  // cameras draw in increasing depth
  // When set, the camera draws into the named off-screen picture instead of the screen.
  std::string targetTexture;

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();

  float aspect() const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Half extents of the visible world rectangle.
  Vector2 HalfExtents() const;
};

}  // namespace engine
