#pragma once
// The Box2D world behind every PhysicsBody2D: made with the first body, gone with the
// last, so a scene without bodies adds nothing to the frame. Internal to the physics module.

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_body.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld final : public b2ContactListener {
 public:
  // The world, made (and hooked into the loop's physics phase) on first use.
  static PhysicsWorld& Acquire();
  static PhysicsWorld* Current();

  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  b2Body* CreateBody(PhysicsBody2D& owner, const b2BodyDef& def);
  // Removes the body; the world goes with the last one.
  void DestroyBody(PhysicsBody2D& owner);
  // Turns a body on or off; contacts it loses report their exit after the next step.
  void SetEnabled(b2Body* body, bool enabled);

  uint64_t steps() const { return steps_; }

 private:
  PhysicsWorld();
  void Step(float seconds);
  void Deliver();

  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }
  void Record(b2Contact* contact, bool enter);

  struct TriggerEvent {
    Ref<PhysicsBody2D> a, b;
    bool enter = true;
  };

  b2World world_{b2Vec2(0, 0)};
  std::vector<PhysicsBody2D*> bodies_;  // creation order
  std::vector<TriggerEvent> events_, delivering_;
  Engine* engine_ = nullptr;
  Engine::HookId hook_ = 0;
  uint64_t steps_ = 0;
  bool removing_ = false;  // a body is being destroyed: its lost contacts are not reported
};

}  // namespace engine
