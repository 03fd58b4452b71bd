#include "fruits/pea_seed.h"

#include "engine/core/transform.h"

namespace {

constexpr float kCountedDistance = 0.9f;

}  // namespace

float PeaSeed::HowIsPointIn(engine::Vector3 point) {
  const float distance = engine::Vector3::Distance(transform().position(), point);
  return distance * kCountedDistance / (transform().lossyScale().x * GetRadius());
}

void PeaSeed::WormGetOut() {
  // The pea has been rolling, so its own up axis points anywhere; the worm's node is turned
  // to stand out from the pod instead.
  if (worm) {
    if (engine::Transform* node = worm->transform().parent()) node->SetRotation(wormAngle);
  }
  Seed::WormGetOut();
}
