#pragma once
// The drifting ring: a corn whose whole ring, and the bird with it, sways on a smooth
// looping path (two sines) while it spins.

#include "fruits/corn.h"

class MovingCorn : public Corn {
 public:
  // ---- set on the level's template; amplitudes in scene units, periods in seconds
  float verticalAmplitude = 0;
  float verticalPeriod = 1;
  float horizontalAmplitude = 0;
  float horizontalPeriod = 1;
  // ---- run time
  float timeSinceStart = 0;         // drift clock, seconds
  engine::Vector3 positionUpdated;  // the present drift offset

  // The drift offset `seconds` after the start.
  engine::Vector3 DriftAt(float seconds) const;

  void UpdateMovement() override;
  FruitType GetFruitType() override { return FruitType::Raspberry; }
  engine::Transform* GetSeedHolder() override;
  // The ring drifts away from the level's own node, so effects placed about the fruit's
  // centre follow the seed holder.
  engine::Transform* GetCenterOfTheWorld() override;
};
