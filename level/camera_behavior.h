#pragma once
// The level camera: its size on tall screens, the animator's shake and up/down moves,
// the short directional push, and the fog that hangs in front of it.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/camera.h"
#include "engine/ui/animator.h"
#include "frame/base_scene_manager.h"

class CameraBehavior : public BaseSceneManager<CameraBehavior> {
 public:
  // Orthographic half-height on screens taller than 2:1: the 9:16 view scaled by 812/667,
  // so the fruit keeps its width on screen.
  static constexpr float kTallScreenSize = 5.0f * 812.0f / 667.0f;
  static constexpr float kPushLength = 0.2f;     // seconds, game time
  static constexpr float kPushPeriod = 0.1f;     // seconds per swing
  static constexpr float kPushAmplitude = 0.5f;  // world units

  engine::Ref<engine::ui::Animator> animator;  // "Camera" controller
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> fog;  // the fog in front of the camera, on for fog levels

  void Shake() { Play("Base Layer.CameraShake"); }
  void Up() { Play("Base Layer.Up"); }
  void Down() { Play("Base Layer.Down"); }
  // A fading shake of two swings along `angle` (degrees, counter-clockwise from +x) that
  // ends where the camera was. A push during a push restarts it from the same rest place.
  void Push(float angle);
  float lastPushAngle = 0;  // degrees of the last push (what the UFO launch asked for)
  bool IsPushing() const { return pushing_; }
  void SetFogEnabled(bool isOn);

  // Height over width above which a screen counts as tall (exactly 2 is not).
  static bool IsTallScreen(int width, int height);

 protected:
  void Start() override;
  // A push cut short (the camera switched off) leaves the camera at rest and its animator on.
  void OnDisable() override;

 private:
  engine::Sequence PushSequence(float angle);
  void Play(const char* state) {
    if (animator) animator->Play(state);
  }

  engine::SequenceSlot pushSequence_;
  engine::Vector3 pushRest_;  // where the running push started
  bool pushing_ = false;
};
