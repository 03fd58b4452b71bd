#include "fruits/moving_corn.h"

#include "engine/core/engine.h"
#include "level/insect.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kInsectRimFactor = 2.5f;  // the insect runs round the rim this much faster than the ring

// A period of zero or less would divide by zero; such a drift axis stands still.
float Wave(float seconds, float period, float amplitude) {
  if (period <= 0) return 0;
  return std::sin(2 * std::numbers::pi_v<float> * seconds / period) * amplitude;
}

}  // namespace

engine::Vector3 MovingCorn::DriftAt(float seconds) const {
  return {Wave(seconds, horizontalPeriod, horizontalAmplitude),
          Wave(seconds, verticalPeriod, verticalAmplitude), 0};
}

void MovingCorn::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* pivot = henHolder ? henHolder->transform().parent() : nullptr;
  // No speed multiplier: the drifting ring never reverses.
  if (seedHolder) seedHolder->transform().Rotate(speed * dt);
  if (pivot) pivot->Rotate(henSpeed * dt);

  timeSinceStart += dt;
  positionUpdated = DriftAt(timeSinceStart);
  // The failed-peck shake reaches this ring only through `shift`, since the holder's
  // position is rewritten here every frame.
  if (seedHolder) seedHolder->transform().SetLocalPosition(positionUpdated + shift);

  if (Insect* bug = insect.get(); bug && seedHolder) {
    engine::Transform& t = bug->transform();
    const float a = t.rotation() + dt * speed * kInsectRimFactor;
    t.SetPosition(
        seedHolder->transform().position() +
        engine::Vector3{radius * std::cos(a * engine::kDeg2Rad), radius * std::sin(a * engine::kDeg2Rad), 0});
    t.SetRotation(a);
  }
  // The bird drifts with the ring but does not shake with it.
  if (pivot) pivot->SetLocalPosition(positionUpdated);
}

engine::Transform* MovingCorn::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

engine::Transform* MovingCorn::GetCenterOfTheWorld() {
  return seedHolder ? &seedHolder->transform() : &transform();
}
