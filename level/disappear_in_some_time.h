#pragma once
// Destroys its object a set time after it starts: for one-off effects such as
// footprints and bursts that clean up after themselves.

#include "engine/core/object.h"
#include "engine/core/sequence.h"

class DisappearInSomeTime : public engine::Component {
 public:
  float disappearTime = 1;  // seconds of game time

 protected:
  void Start() override;

 private:
  engine::Sequence DisappearSequence();
};
