#pragma once
// One pea on a pod: where it sits along its pod, which way it rolls, and the direction its
// worm sticks out, which follows the pod rather than the pea's own rolling spin.

#include "engine/core/math.h"
#include "level/seed.h"

#include <cstdint>

class PeaSeed : public Seed {
 public:
  // -1 rolls towards the pod's start; 0 or 1 towards its end. A pea rolling towards its end
  // needs two touching frames to turn back (1, then 0), one rolling the other way.
  int32_t movementDirection = 0;
  int32_t podNumber = 0;
  float positionInPea = 0;  // fraction 0..1 of its pod's arc length
  float predictedPositionInPea = 0;
  engine::Vector3 predictedPosition;  // scene point of predictedPositionInPea
  float wormAngle = 0;                // scene degrees given to the worm's node when it comes out

  float GetRadius() override { return 0.25f; }
  // Only nine tenths of the distance counts, so a pea is a little easier to hit than its
  // picture suggests.
  float HowIsPointIn(engine::Vector3 point) override;
  void WormGetOut() override;

  void SetWormDirection(float angle) { wormAngle = angle; }
};
