#pragma once
// A hungry chick of the feeding game on its platform: it idles, runs along the platform
// toward the nearest grain in its sensing zone and stretches for it, and eats the grain that
// reaches its own trigger (telling Feeding, which scores it).

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/gfx/renderers.h"
#include "engine/physics/physics_body.h"

#include <string>
#include <vector>

class Chick : public engine::Component {
 public:
  static constexpr float kRunSpeed = 2;  // units per second along the platform
  // Where the head rests when nothing is near, in the skeleton's space (the rig's own rest).
  static constexpr engine::Vector2 kRestReach{0.4f, 0.8f};

  // ---- template references
  engine::Ref<engine::SkeletonAnimation> body;
  // `dummy` (a child of `body`) is where the head reaches; the others are siblings of
  // `body` in the platform's space: step trials and the point it rises from and sinks to.
  engine::Ref<engine::GameObject> dummy, leftDummy, rightDummy, bottomDummy;
  engine::Ref<engine::SpriteRenderer> platformSprite;
  engine::Ref<engine::PhysicsBody2D> platformCollider;
  std::vector<engine::Ref<engine::AudioSource>> eatSounds;

  bool isActive = true;  // hungry
  // Grains in the sensing zone; a grain destroyed elsewhere reads as none and is dropped.
  std::vector<engine::Ref<engine::GameObject>> targets;
  float size = 1;  // platform width, scene units
  std::string skinName;

  void Init(float sizeValue) { size = sizeValue; }
  engine::Vector3 GetBottom() const;
  bool IsActive() const { return isActive; }
  const std::string& GetSkinName() const { return skinName; }
  void AddTarget(engine::GameObject* target);
  void RemoveTarget(engine::GameObject* target);

  void OnTriggerEnter2D(engine::Component* other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The nearest live target, after dropping dead ones; nullptr when none is left.
  engine::GameObject* NearestTarget();
  void StepToward(engine::Vector3 target);
  void SetReach(engine::Vector2 skeletonPoint);
};
