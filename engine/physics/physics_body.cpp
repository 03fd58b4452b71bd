/*
 * Keeps a scene object's transform and its Box2D body in step, in both directions. Awake makes the
 * body switched off, and it runs only while the component is active and not frozen. Around each
 * world step, PullTransform first carries moves made by game code into Box2D, then PushTransform
 * writes a dynamic body's result back. Both record the last agreed place in syncedPosition_ and
 * syncedRotation_, which is how a move by game code is told from the world's own.
 */
#include "engine/physics/physics_body.h"

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Game code moving an object by less than this is taken as the world's own rounding.
constexpr float kMovedEpsilon = 1e-4f;

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

}  // namespace

void PhysicsBody2D::Awake() {
  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  const Vector3 p = transform().position();
  def.position.Set(p.x, p.y);
  def.angle = transform().rotation() * kDeg2Rad;
  def.gravityScale = 0;
  def.bullet = bullet;
  def.enabled = false;  // OnEnable turns it on
  body_ = PhysicsWorld::Acquire().CreateBody(*this, def);
  // Matches the place given in def, so the first PullTransform finds no move unless the object has
  // moved since.
  syncedPosition_ = p;
  syncedRotation_ = transform().rotation();
  MakeShape();
}

// Replaces whatever fixture the body has, so it can run again after a size change. The transform's
// scale is baked in here: a box of width 2 at x scale 3 gets a half-width of 3.
void PhysicsBody2D::MakeShape() {
  if (!body_) return;
  while (b2Fixture* f = body_->GetFixtureList()) body_->DestroyFixture(f);
  const Vector3 scale = transform().lossyScale();
  const float sx = std::abs(scale.x), sy = std::abs(scale.y);
  b2FixtureDef fixture;
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = restitution;
  fixture.isSensor = isTrigger;
  fixture.filter.groupIndex = group;
  b2PolygonShape box;
  b2CircleShape circle;
  if (shape == ShapeType::Box) {
    // Box2D refuses degenerate polygons; a box keeps a hair of thickness.
    const float hx = std::max(size.x * sx * 0.5f, 0.005f), hy = std::max(size.y * sy * 0.5f, 0.005f);
    box.SetAsBox(hx, hy, b2Vec2(offset.x * sx, offset.y * sy), 0);
    fixture.shape = &box;
  } else {
    // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 1) gives 1.
    circle.m_radius = std::max(radius * std::max(sx, sy), 0.005f);
    circle.m_p.Set(offset.x * sx, offset.y * sy);
    fixture.shape = &circle;
  }
  // Box2D clones the shape, so the locals above may go out of scope.
  body_->CreateFixture(&fixture);
}

// Before Awake this only stores the size, which Awake then uses.
void PhysicsBody2D::SetBoxSize(Vector2 newSize) {
  size = newSize;
  MakeShape();
}

void PhysicsBody2D::OnEnable() {
  active_ = true;
  UpdateEnabled();
}

void PhysicsBody2D::OnDisable() {
  active_ = false;
  UpdateEnabled();
}

void PhysicsBody2D::OnDestroy() {
  // Destroying the last body also deletes the world, so it must not be used after this call.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->DestroyBody(*this);
  body_ = nullptr;
}

void PhysicsBody2D::UpdateEnabled() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world || !body_) return;
  // Step skips bodies that are off, so moves made meanwhile are caught up before contacts resume.
  if (active_ && !frozen_) PullTransform();
  world->SetEnabled(body_, active_ && !frozen_);
}

void PhysicsBody2D::SetVelocity(Vector2 v) {
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

Vector2 PhysicsBody2D::velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void PhysicsBody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

float PhysicsBody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0; }

void PhysicsBody2D::SetFrozen(bool frozen) {
  if (frozen_ == frozen) return;
  frozen_ = frozen;
  if (body_ && frozen) {
    body_->SetLinearVelocity(b2Vec2(0, 0));
    body_->SetAngularVelocity(0);
  }
  UpdateEnabled();
}

void PhysicsBody2D::PullTransform() {
  if (!body_) return;
  const Vector3 p = transform().position();
  const float r = transform().rotation();
  const bool moved = std::abs(p.x - syncedPosition_.x) > kMovedEpsilon ||
                     std::abs(p.y - syncedPosition_.y) > kMovedEpsilon ||
                     std::abs(math::DeltaAngle(r, syncedRotation_)) > kMovedEpsilon;
  if (!moved) return;
  body_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
  syncedPosition_ = p;
  syncedRotation_ = r;
}

void PhysicsBody2D::PushTransform() {
  // Its own flags first: a switched-off body (a parked grain) is passed without reading Box2D's.
  if (!active_ || frozen_ || !body_ || bodyType != BodyType::Dynamic || !body_->IsEnabled()) return;
  const b2Vec2 p = body_->GetPosition();
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  t.SetRotation(body_->GetAngle() * kRad2Deg);
  // Read back from the transform rather than from Box2D, so rounding in the conversion is not
  // taken for a move on the next pull.
  syncedPosition_ = t.position();
  syncedRotation_ = t.rotation();
}

}  // namespace engine
