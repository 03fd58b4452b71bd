#pragma once
// An orthographic camera: `orthographicSize` is half the visible height in world
// units; the width follows the screen's aspect. Converts between screen pixels
// (origin bottom-left) and world space.

#include "engine/core/object.h"

#include <cstdint>

namespace engine {

class Camera;
class RenderTexture;

// Culling: a camera draws an object (world renderer or interface element) only when
// the bit of the object's layer (GameObject::layer, 0 to 31) is set in its mask.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

// Draws a camera's view into a picture. The presentation layer installs one (windowed
// or headless); the engine's core knows nothing of how pictures are drawn.
class CameraRenderer {
 public:
  virtual ~CameraRenderer() = default;
  // Draws `camera` at the picture's size and stores the pixels in it; false (logged)
  // when the picture cannot be drawn.
  virtual bool RenderCamera(Camera& camera, RenderTexture& picture) = 0;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x87c6e8);
  int depth = 0;  // cameras draw in increasing depth
  std::uint32_t cullingMask = kAllLayers;
  // When set, Render() draws into the off-screen picture of this name (a RenderTexture);
  // the screen always shows the main camera.
  std::string targetTexture;

  // The first enabled camera on an active object tagged "MainCamera", in scene order (the
  // objects' creation order, then each object's components in order).
  static Camera* main();

  bool Draws(const GameObject& object) const { return (cullingMask & LayerBit(object.layer)) != 0; }

  // Draws this camera's view into `targetTexture` now, whether or not the camera is
  // active. False (logged) when there is no such picture or nothing can draw.
  bool Render();
  // The renderer Render() goes through; the caller keeps it alive while installed.
  static void SetRenderer(CameraRenderer* renderer);
  static CameraRenderer* renderer();

  float aspect() const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Half extents of the visible world rectangle.
  Vector2 HalfExtents() const;
};

}  // namespace engine
