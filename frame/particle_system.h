#pragma once
// Minimal stand-in for the engine's particle component, to be filled in when the
// renderer's particles land: it only counts the bursts it was asked for.

#include "engine/core/object.h"

#include <cstdint>

class ParticleSystem : public engine::Component {
 public:
  void Play() { ++playCount_; }
  int32_t playCount() const { return playCount_; }

 private:
  int32_t playCount_ = 0;
};
