#include "level/screen_overlay.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/renderers.h"

void ScreenOverlay::OnEnable() {
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  engine::Camera* camera = GetComponentInParent<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
  if (!sprite || !camera) return;
  // Measured on showing rather than at build time: the camera widens its view on tall
  // screens when it starts.
  const engine::Vector2 half = camera->HalfExtents();
  sprite->size = {half.x * 2, half.y * 2};
  if (transform().parent() == &camera->transform()) transform().SetLocalPosition({0, 0, 0});
}
