/*
 * Keeps a list of the live cameras, picks the main one from it, and converts between screen pixels
 * and world space. Cameras enter the list on construction and leave it on destruction, so main()
 * never meets a dead pointer. Both conversions go through HalfExtents and the camera's transform,
 * which lets one undo the other in x and y. Drawing is handed to the installed renderer, held as a
 * plain pointer.
 */
#include "engine/gfx/camera.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gfx/render_texture.h"

#include <vector>

namespace engine {
namespace {
CameraRenderer* installedRenderer = nullptr;

// Every camera alive: the renderer asks for the main camera each frame, and a scene has a
// handful of cameras among thousands of objects.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Scene order: objects by creation, then an object's components by addition (ids grow with both).
bool Before(const Camera& a, const Camera& b) {
  // A camera with id 9 on object 3 comes before a camera with id 5 on object 4, because the
  // object's id decides first.
  const uint64_t ao = a.gameObject()->instanceId(), bo = b.gameObject()->instanceId();
  return ao != bo ? ao < bo : a.instanceId() < b.instanceId();
}

}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::SetRenderer(CameraRenderer* renderer) { installedRenderer = renderer; }
CameraRenderer* Camera::renderer() { return installedRenderer; }

bool Camera::Render() {
  // Looked up by name on each call, so an empty or unknown name fails here before the renderer is
  // considered.
  RenderTexture* picture = RenderTexture::Find(targetTexture);
  if (picture == nullptr) {
    Log::Error("camera '" + name() + "': no picture named '" + targetTexture + "' to render into");
    return false;
  }
  if (installedRenderer == nullptr) {
    Log::Error("camera '" + name() + "': nothing can render pictures here (no camera renderer installed)");
    return false;
  }
  return installedRenderer->RenderCamera(*this, *picture);
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras()) {
    const GameObject* o = c->gameObject();
    if (!o || c->isDestroying() || o->isDestroying() || !o->activeInHierarchy() || !c->enabled() ||
        !o->CompareTag("MainCamera"))
      continue;
    // The list is in construction order, which differs from scene order when an older object gains
    // its camera late, so every candidate is compared.
    if (!best || Before(*c, *best)) best = c;
  }
  return best;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector2 Camera::HalfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 half = HalfExtents();
  // Maps 0..width to -1..1. On an 800 by 400 screen with orthographicSize 5, half.x is 10, so
  // pixel x 600 gives 0.5 and local x 5. The incoming z is ignored.
  const float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
  const float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
  Vector3 local{nx * half.x, ny * half.y, 0};
  return transform().TransformPoint(local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 half = HalfExtents();
  const Vector3 local = transform().InverseTransformPoint(world);
  return {(local.x / half.x + 1) * 0.5f * static_cast<float>(Screen::width()),
          (local.y / half.y + 1) * 0.5f * static_cast<float>(Screen::height()), 0};
}

}  // namespace engine
