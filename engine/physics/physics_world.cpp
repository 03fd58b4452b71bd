#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>

// Box2D times every step and every island of it for its profile (b2World::GetProfile), which
// nothing here reads: each b2Timer asks the system clock, and with one island per flying grain
// that was a quarter of a busy feeding frame. The library offers no switch, so the program
// gives the three timer functions its own bodies, which the library's calls reach instead of
// its own (they go through the dynamic symbol table; a static library's timer object is then
// not linked at all). The profile reads all zeros.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {
namespace {

// Box2D's usual iteration counts; the game's bodies are few and simple.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr size_t kEventRoom = 64;  // trigger events a step holds before its list grows

std::unique_ptr<PhysicsWorld> g_world;

PhysicsBody2D* OwnerOf(b2Fixture* fixture) {
  return reinterpret_cast<PhysicsBody2D*>(fixture->GetBody()->GetUserData().pointer);
}

// Whether `receiver` wants to hear of `other` (its tag filter, and neither is going).
bool Hears(const PhysicsBody2D* receiver, const PhysicsBody2D* other) {
  if (!receiver || !other || receiver->isDestroying() || other->isDestroying()) return false;
  if (receiver->gameObject()->isDestroying() || other->gameObject()->isDestroying()) return false;
  return receiver->triggerTag.empty() || other->gameObject()->CompareTag(receiver->triggerTag);
}

void Notify(PhysicsBody2D* receiver, PhysicsBody2D* other, bool enter) {
  GameObject* object = receiver->gameObject();
  // By index over the count at the start: a receiver may add components.
  const size_t count = object->components().size();
  for (size_t i = 0; i < count && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (c->isDestroying()) continue;
    if (enter) {
      c->OnTriggerEnter2D(other);
    } else {
      c->OnTriggerExit2D(other);
    }
  }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Acquire() {
  if (!g_world) g_world.reset(new PhysicsWorld());
  assert(g_world->engine_ == &Engine::Current() && "a physics world outlived its engine");
  return *g_world;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world.get(); }

PhysicsWorld::PhysicsWorld() : engine_(&Engine::Current()) {
  // Room for a busy step's zone entries and exits (a stream of grains crossing the chicks'
  // zones), made now rather than in a frame that first has that many.
  events_.reserve(kEventRoom);
  delivering_.reserve(kEventRoom);
  world_.SetContactListener(this);
  hook_ = engine_->AddHook(FramePhase::Physics, [this] {
    Step(static_cast<float>(engine_->options().physicsStep));
    Deliver();
  });
}

PhysicsWorld::~PhysicsWorld() {
  world_.SetContactListener(nullptr);
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveHook(hook_);
}

b2Body* PhysicsWorld::CreateBody(PhysicsBody2D& owner, const b2BodyDef& def) {
  b2BodyDef withOwner = def;
  withOwner.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
  bodies_.push_back(&owner);
  return world_.CreateBody(&withOwner);
}

void PhysicsWorld::DestroyBody(PhysicsBody2D& owner) {
  if (owner.body_) {
    removing_ = true;
    world_.DestroyBody(owner.body_);
    removing_ = false;
    owner.body_ = nullptr;
  }
  std::erase(bodies_, &owner);
  if (bodies_.empty() && g_world.get() == this) g_world.reset();  // deletes this
}

void PhysicsWorld::SetEnabled(b2Body* body, bool enabled) {
  if (body && body->IsEnabled() != enabled) body->SetEnabled(enabled);
}

void PhysicsWorld::Record(b2Contact* contact, bool enter) {
  if (removing_) return;
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  // Solid contacts only bounce; only a trigger zone is reported to the game.
  if (!fa->IsSensor() && !fb->IsSensor()) return;
  events_.push_back({OwnerOf(fa), OwnerOf(fb), enter});
}

void PhysicsWorld::Step(float seconds) {
  // Held and switched-off bodies are pulled when they come back on.
  for (PhysicsBody2D* body : bodies_) {
    // A body is on in Box2D exactly while it is active and not frozen (UpdateEnabled); its own
    // flags say so without reaching into Box2D's memory for every switched-off body.
    if (body->active_ && !body->frozen_ && body->body_->IsEnabled()) body->PullTransform();
  }
  world_.Step(seconds, kVelocityIterations, kPositionIterations);
  for (PhysicsBody2D* body : bodies_) body->PushTransform();
  ++steps_;
}

void PhysicsWorld::Deliver() {
  // Receivers may cause more events (a body switched off reports its exits): those wait in
  // `events_` for the next step while this batch is delivered from its own buffer, which
  // keeps its capacity so steady frames allocate nothing. Bodies are only ever removed at
  // the end of the frame, so this world outlives the loop.
  if (events_.empty()) return;
  delivering_.swap(events_);
  for (const TriggerEvent& e : delivering_) {
    PhysicsBody2D* a = e.a.get();
    PhysicsBody2D* b = e.b.get();
    if (Hears(a, b)) Notify(a, b, e.enter);
    // The first call may have removed either side.
    a = e.a.get();
    b = e.b.get();
    if (Hears(b, a)) Notify(b, a, e.enter);
  }
  delivering_.clear();
}

namespace physics {
bool WorldExists() { return PhysicsWorld::Current() != nullptr; }
uint64_t StepsTaken() { return PhysicsWorld::Current() ? PhysicsWorld::Current()->steps() : 0; }
}  // namespace physics

}  // namespace engine
