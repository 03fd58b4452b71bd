#include "level/fire.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/random.h"

#include <cmath>

void Fire::OnEnable() {
  for (engine::SkeletonAnimation* flame :
       gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>()) {
    flame->ResetSkeleton();
    engine::TrackEntry entry = flame->SetAnimation(0, kAnimation, true);
    // A phase in [0, 1) s: the shared generator may return its upper end, which is kept out.
    float phase = engine::Random::Range(0.0f, 1.0f);
    if (phase >= 1.0f) phase = std::nextafter(1.0f, 0.0f);
    entry.SetTrackTime(phase);
    flame->ApplyNow();
  }
}
