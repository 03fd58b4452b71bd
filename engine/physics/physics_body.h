#pragma once
// A 2D physics body on a scene object with one shape (box or circle), solid or a trigger
// zone. Dynamic bodies are moved by the world (velocity, spin, bounces); static and
// kinematic ones follow their transform. There is no gravity. The world exists only while
// some body does, and steps on the engine's fixed step; trigger enter/exit calls reach the
// components of both objects after the step, so a receiver may destroy either body.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <cstdint>
#include <string>

class b2Body;

namespace engine {

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };
enum class ShapeType : uint8_t { Box, Circle };

class PhysicsBody2D : public Component {
 public:
  // ---- the definition, read when the body is made (Awake)
  BodyType bodyType = BodyType::Static;
  ShapeType shape = ShapeType::Box;
  Vector2 size{1, 1};   // box, in the object's units (its scale applies)
  float radius = 0.5f;  // circle, in the object's units
  Vector2 offset;       // the shape's centre in the object's space
  bool isTrigger = false;
  // A trigger reports only objects carrying this tag (empty: every object).
  std::string triggerTag;
  float density = 1, friction = 0.2f, restitution = 0.6f;
  bool bullet = false;  // continuous collision against other moving bodies too (walls always have it)
  // Bodies sharing a negative group never touch each other (a stream of grains from one cannon);
  // 0 or a positive group touches everything.
  int16_t group = 0;

  // Velocity in world units per second; spin in degrees per second, counter-clockwise.
  void SetVelocity(Vector2 velocity);
  Vector2 velocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float angularVelocity() const;

  // Held still: the body follows its transform (a parent may carry it), neither moves nor
  // turns by itself and touches nothing. Released, the world moves it from where it is.
  void SetFrozen(bool frozen);
  bool frozen() const { return frozen_; }

  // Rebuilds the box shape at a new size (a platform that learns its width late).
  void SetBoxSize(Vector2 newSize);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void MakeShape();
  // Moves the body to its transform when game code moved the object since the last step.
  void PullTransform();
  // Writes a dynamic body's place back into its transform.
  void PushTransform();
  void UpdateEnabled();

  b2Body* body_ = nullptr;
  bool frozen_ = false;
  bool active_ = false;  // between OnEnable and OnDisable
  Vector3 syncedPosition_;
  float syncedRotation_ = 0;
};

namespace physics {
// Whether a physics world exists now (it does exactly while some body does).
bool WorldExists();
// Steps taken by the current world (0 without one).
uint64_t StepsTaken();
}  // namespace physics

}  // namespace engine
