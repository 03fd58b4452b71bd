#pragma once
// The level camera's moves. Minimal stand-in to be filled in (the push, orthographic
// size, fog): shake, up and down already play their animator states.

#include "engine/core/object.h"
#include "engine/ui/animator.h"
#include "frame/base_scene_manager.h"

class CameraBehavior : public BaseSceneManager<CameraBehavior> {
 public:
  engine::Ref<engine::ui::Animator> animator;
  engine::Ref<engine::GameObject> fog;  // the camera's fog object, on for fog levels

  void Shake() { Play("Base Layer.CameraShake"); }
  void Up() { Play("Base Layer.Up"); }
  void Down() { Play("Base Layer.Down"); }
  // The directional push along `angle` (degrees); the stand-in only remembers the angle.
  void Push(float angle) { lastPushAngle = angle; }
  float lastPushAngle = 0;

 private:
  void Play(const char* state) {
    if (animator) animator->Play(state);
  }
};
