#include "fruits/rotator.h"

#include "engine/core/engine.h"
#include "fruits/sector_seed.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>

namespace {
// Share of the sector's depth inside the bird's circle; the rest lies outside it.
constexpr float kInnerDepth = 0.3f;
}  // namespace

float Rotator::TargetSpeed() const {
  const float eaten = goodSeedsOnStart > 0 ? static_cast<float>(goodSeedsOnStart - goodSeedCounter) /
                                                 static_cast<float>(goodSeedsOnStart)
                                           : 0.0f;
  return speed + (topSpeed - speed) * std::clamp(eaten, 0.0f, 1.0f);
}

void Rotator::SpecialSeedSetup(Seed* seed, int32_t n) {
  auto* sector = dynamic_cast<SectorSeed*>(seed);
  if (!sector) return;
  const float theta = angles[static_cast<size_t>(n)];
  const float half = angleSizes[static_cast<size_t>(n)] / 2;
  // The ring's angles taken from +x counter-clockwise, so the sectors run counter-clockwise
  // from the right.
  sector->InitSector(radius - kInnerDepth * layerDepth, radius + (1 - kInnerDepth) * layerDepth, theta - half,
                     theta + half, n % 3, true);
}

void Rotator::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  const float target = TargetSpeed();
  // Only ever lowered here: a ring below its target keeps its speed.
  if (currentRotationSpeed > target && timeToStop > 0) {
    currentRotationSpeed = std::max(target, currentRotationSpeed - dt * rotationSpeedStep / timeToStop);
  }
  if (seedHolder) seedHolder->transform().Rotate(currentRotationSpeed * dt);
  if (henHolder && henHolder->transform().parent()) henHolder->transform().parent()->Rotate(henSpeed * dt);
  if (Insect* bug = insect.get()) {
    // It walks against the bird's holder at the bird's speed.
    engine::Transform& t = bug->transform();
    const float a = t.rotation() - dt * henSpeed;
    t.SetPosition(transform().position() + engine::Vector3{radius * std::cos(a * engine::kDeg2Rad),
                                                           radius * std::sin(a * engine::kDeg2Rad), 0});
    t.SetRotation(a);
  }
}
