/*
 * Keeps a listener on the skeleton's current animation state and turns its step event into a print
 * and a sound. Listen runs every frame but subscribes only when the state changes. Step does
 * nothing while the game is paused.
 */
#include "level/step_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "level/gameplay.h"

void StepSpawner::Listen() {
  if (!skeletonAnimation || stepEvent.empty()) return;
  engine::AnimationState& state = skeletonAnimation->state();
  // Without this check every frame would add another listener, and one event would leave many
  // prints.
  if (&state == listenedState_) return;
  listenedState_ = &state;
  // A Ref: the listener may outlive this component inside a state the bird keeps.
  engine::Ref<StepSpawner> self = this;
  listener_ = state.AddEventListener(stepEvent, [self](engine::TrackEntry, const engine::EventData&) {
    if (StepSpawner* spawner = self.get()) spawner->Step();
  });
}

void StepSpawner::Step() {
  if (Gameplay* gameplay = Gameplay::Instance(); gameplay && gameplay->IsPaused()) return;
  if (!stepTemplate.empty()) {
    if (engine::GameObject* print = engine::Instantiate(stepTemplate)) {
      print->transform().SetPosition(transform().position());
      print->transform().SetRotation(transform().rotation() +
                                     engine::Random::Range(-kTiltDegrees, kTiltDegrees));
    }
  }
  if (stepSound) stepSound->Play();
}

void StepSpawner::OnDestroy() {
  // The id belongs to listenedState_, so a different state must not be asked to remove it.
  if (skeletonAnimation && listenedState_ && &skeletonAnimation->state() == listenedState_)
    skeletonAnimation->state().RemoveListener(listener_);
}
