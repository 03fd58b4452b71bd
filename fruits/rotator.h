#pragma once
// The peck-driven ring: it stands still until the player pecks, each peck adding spin,
// and the spin settles back towards a target that rises as good seeds are eaten.

#include "fruits/corn.h"
#include "level/peck_counter.h"

#include <limits>

class Rotator : public Corn, public PeckCounter {
 public:
  float currentRotationSpeed = 0;  // degrees per second
  float topSpeed = 20;             // the target spin once every good seed is eaten
  // Slows the decay of extra speed; the largest float makes it negligible.
  float timeToStop = std::numeric_limits<float>::max();
  float rotationSpeedStep = 0;  // spin added by each peck, degrees per second
  float layerDepth = 0;         // radial depth of the sectors, scene units

  // Every tap that does not catch the insect, hit or miss.
  void Pecked() override { currentRotationSpeed += rotationSpeedStep; }
  // The spin the ring settles back to: `speed` rising to `topSpeed` with the share eaten.
  float TargetSpeed() const;

  void SpecialSeedSetup(Seed* seed, int32_t n) override;
  void UpdateMovement() override;
  FruitType GetFruitType() override { return FruitType::Rotator; }
};
