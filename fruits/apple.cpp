/*
 * Makes the ring's spin swing between forward and reverse through a sequence that changes
 * speedMultiplicator, which Corn::UpdateMovement applies to the ring's turn each frame. Corn::Init
 * calls SpecialFruitSetup first and SpecialSeedSetup later, once the angles are known.
 */
#include "fruits/apple.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "fruits/durian_seed.h"

#include <algorithm>
#include <cmath>

void Apple::SpecialFruitSetup() {
  if (period <= 0) {
    // A zero period would turn the ring over every frame.
    engine::Log::Warning("apple level \"" + gameObject()->name() + "\" has period " + std::to_string(period) +
                         "; its spin never reverses");
    return;
  }
  changeSpeed_.Start(*this, ChangeSpeedSequence());
}

// Angles run from the top towards +x: 0 degrees is (0, radius) and 90 is (radius, 0). Turning the
// seed by -theta points its own up axis outward.
void Apple::SpecialSeedSetup(Seed* seed, int32_t n) {
  const float theta = angles[static_cast<size_t>(n)];
  engine::Transform& t = seed->transform();
  t.SetLocalPosition(
      {radius * std::sin(theta * engine::kDeg2Rad), radius * std::cos(theta * engine::kDeg2Rad), 0});
  t.SetLocalRotation(-theta);
  if (auto* shaped = dynamic_cast<DurianSeed*>(seed)) shaped->InitForm(seedsAmount, radius, n % 3);
}

engine::Sequence Apple::ChangeSpeedSequence() {
  const float turn = period / 6;  // seconds to ease from one direction to the other
  float t = 0;
  // As t goes from 0 to turn, the multiplier goes from 1 through 0 to -1. With a period of 6, turn
  // is 1 second and t = 0.25 gives 0.5. Clamping t makes each ease end at exactly full speed.
  auto apply = [&] { speedMultiplicator = 1 - 2 * t / turn; };
  for (;;) {
    co_await engine::Wait(period);
    while (t < turn) {
      co_await engine::NextFrame();
      t = std::min(turn, t + engine::Time::deltaTime());
      apply();
    }
    co_await engine::Wait(period);
    while (t > 0) {
      co_await engine::NextFrame();
      t = std::max(0.0f, t - engine::Time::deltaTime());
      apply();
    }
  }
}
