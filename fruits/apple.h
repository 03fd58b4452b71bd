#pragma once
// The reversing ring: a corn of equal-width seeds whose spin eases over to the other
// direction every `period` seconds and back again.

#include "engine/core/sequence.h"
#include "fruits/corn.h"

class Apple : public Corn {
 public:
  float period = 0;  // seconds spent at each direction; set on the template

  void SpecialFruitSetup() override;
  void SpecialSeedSetup(Seed* seed, int32_t n) override;
  float GetSizeRandomizationRange() override { return 0; }
  FruitType GetFruitType() override { return FruitType::Apple; }

  bool IsReversing() const { return changeSpeed_.IsRunning(); }

 private:
  engine::Sequence ChangeSpeedSequence();
  engine::SequenceSlot changeSpeed_;
};
