#pragma once
// Leaves a footprint and a step sound where its object stands each time the bird's
// animation fires the step event, tilted a little at random so a trail looks walked.

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

#include <string>

class StepSpawner : public engine::Component {
 public:
  static constexpr float kTiltDegrees = 10;  // a print turns up to this much either way

  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;  // the bird's
  std::string stepTemplate;                                  // the footprint's template name
  engine::Ref<engine::AudioSource> stepSound;
  std::string stepEvent;  // the animation event that marks a step

  // What a step does; the event listener calls it.
  void Step();

 protected:
  void Start() override { Listen(); }
  // The skeleton's state is built anew when it is reset; the listener follows it.
  void Update() override { Listen(); }
  void OnDestroy() override;

 private:
  void Listen();

  const engine::AnimationState* listenedState_ = nullptr;
  engine::AnimationState::ListenerId listener_ = 0;
};
