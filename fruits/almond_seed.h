#pragma once
// An almond that starts closed in its hull: the first peck only cracks the hull open, the
// second takes what was inside.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "level/seed.h"

class AlmondSeed : public Seed {
 public:
  engine::Ref<engine::SkeletonAnimation> body;    // the almond; its skin shows the kind
  engine::Ref<engine::AudioSource> explodeSound;  // the hull cracking

  // Every almond starts in its hull.
  AlmondSeed() { seedState = SeedState::Hull; }

  void UpdateVisual() override;
  void KickHull() override;
  // The almond's own object, so the clearing carries the real nut away.
  engine::GameObject* TakeSeed() override;
  float GetRadius() override { return 0.5f; }
  void Explode() override;

 private:
  void StopWorm();
};
