#pragma once
// The ring of almonds in hulls: a corn whose first peck on a seed only cracks its hull, whose
// bombs blow up their neighbours on the spot, closed ones too, and whose nuts fly off after a
// win as the pistachio's do.

#include "engine/core/sequence.h"
#include "fruits/corn.h"

class Almond : public Corn {
 public:
  void SpecialSeedSetup(Seed* seed, int32_t n) override;
  FruitType GetFruitType() override { return FruitType::Almond; }
  void BombExplode(Seed* bomb) override;
  engine::Sequence CleanSequence() override;
};
