#pragma once
// Concentric rings of nuts in opening and closing shells: a garnet whose nuts may only be
// pecked while open, whose bombs burst their neighbours on the spot and whose cleared rings
// fling their nuts outward, spinning.

#include "engine/core/sequence.h"
#include "fruits/garnet.h"

#include <vector>

class Hazelnut : public Garnet {
 public:
  void SpecialSeedSetup(Seed* seed) override;
  engine::Sequence DestroyLayerSequence(int32_t layer) override;
  engine::Sequence ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) override;
  FruitType GetFruitType() override { return FruitType::Hazelnut; }
};
