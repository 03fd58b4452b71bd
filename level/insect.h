#pragma once
// An insect some fruits bring: eating a good one pays coins, eating a bad one loses.

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/gfx/particle_system.h"

class Insect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> body;  // the animated body, kept upright
  engine::Ref<engine::ParticleSystem> pshik;
  engine::Ref<engine::AudioSource> chvak, buzz;
  bool isGood = true;
  engine::Ref<engine::GameObject> tutorArrow;
  bool eaten = false;

  // Below 1 is a hit; an eaten insect is infinitely far so it is never hit twice.
  float HowIsPointIn(engine::Vector3 point) const;
  void WasEaten();
  bool IsGood() const { return isGood; }

 protected:
  void Start() override;
  void Update() override;
};
