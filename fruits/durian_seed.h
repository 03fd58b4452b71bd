#pragma once
// A ring seed of equal wedges, shaped by the ring's seed count: its hit circle is half
// one wedge's arc, whatever the seed's scale. The apple's (and the durian's) seed.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "level/seed.h"

#include <cstdint>
#include <string>
#include <string_view>

class DurianSeed : public Seed {
 public:
  // Optional rig: its skin shows the seed's kind, its looping animation the wedge size.
  // Without it the seed shows the sprite parts of a plain seed.
  engine::Ref<engine::SkeletonAnimation> body;
  float seedRadius = 0.2f;  // scene units; a peck this far from the centre measures 1
  // Behind a closed hull: none of the seed's pictures show. Some parts (the specials' rigs)
  // draw on layers above the hull, so covering them is not enough.
  bool veiled = false;

  // Shapes the seed for a ring of `seedsAmount` seeds of `radius`; `randomSeedValue` -1
  // is a plain durian seed, 0..2 picks one of the apple's three looks.
  void InitForm(int32_t seedsAmount, float radius, int32_t randomSeedValue);
  void StopWorm();
  void SetVeiled(bool isVeiled);

  void UpdateVisual() override;
  engine::GameObject* TakeSeed() override;
  float HowIsPointIn(engine::Vector3 point) override;
  float GetRadius() override { return seedRadius; }

  // The skin of a seed of this kind and look, and the wedge animation of a ring of this size.
  static std::string SkinFor(SeedType type, int32_t randomSeedValue);
  static std::string_view WedgeFor(int32_t seedsAmount);
};
