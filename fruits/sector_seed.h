#pragma once
// A seed drawn as a flat ring sector made at set-up, tinted by its kind and colour index;
// pecks are measured from a point on the circle the bird walks, in half-chords.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/gfx/renderers.h"
#include "level/seed.h"

#include <cstdint>
#include <vector>

class SectorSeed : public Seed {
 public:
  float damageDistance = 1;  // scene units; a peck this far from damagePoint measures 1
  bool wormOutside = false;
  int32_t randomSeed = 0;                            // colour index, 0..2
  engine::Ref<engine::GameObject> center;            // the sector's middle, up axis outward
  engine::Ref<engine::GameObject> damagePoint;       // where a peck is measured from
  engine::Ref<engine::MeshRenderer> flat;            // the sector's picture, built by InitSector
  std::vector<engine::Color> goodColors, badColors;  // by colour index, three or more each

  // Angles in degrees from +x, counter-clockwise, with leftAngle < rightAngle; radii in
  // scene units about the seed's own node.
  void InitSector(float innerRadius, float outerRadius, float leftAngle, float rightAngle,
                  int32_t randomSeedValue, bool wormOutsideValue);

  void UpdateVisual() override;
  engine::GameObject* TakeSeed() override;
  float HowIsPointIn(engine::Vector3 point) override;

  // Whether a point (in the seed's frame) is on the sector, counting its edge within 0.1
  // degree and 0.01 units as on it.
  static bool Covers(engine::Vector2 p, float innerRadius, float outerRadius, float leftAngle,
                     float rightAngle);
  // The sector's outline as a triangle strip about `middle`, inner and outer arc points
  // alternating, at most 3 degrees apart.
  static engine::Mesh SectorMesh(float innerRadius, float outerRadius, float leftAngle, float rightAngle,
                                 engine::Vector2 middle);

 private:
  engine::Color Tint(const std::vector<engine::Color>& colors) const;
};
