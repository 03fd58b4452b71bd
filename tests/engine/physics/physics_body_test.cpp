// The physics module through the engine's loop: bodies that fly and spin without gravity,
// bounces off static boxes, trigger calls after the step with the tag filter, held bodies,
// and destruction from inside a trigger call.

#include "engine/physics/physics_body.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BodyType;
using engine::GameObject;
using engine::PhysicsBody2D;
using engine::ShapeType;
using engine::Vector2;
using engine::Vector3;

// Records the trigger calls its object gets; optionally destroys the other party's object.
struct Listener : engine::Component {
  std::vector<std::string> calls;
  bool destroyOther = false;
  void OnTriggerEnter2D(Component* other) override {
    calls.push_back("enter " + other->gameObject()->name());
    // Destroy only marks the object; it is removed at the end of the frame, so the other party
    // still exists when this call returns.
    if (destroyOther) engine::Destroy(other->gameObject());
  }
  void OnTriggerExit2D(Component* other) override { calls.push_back("exit " + other->gameObject()->name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 0.02;
    o.maxDeltaTime = 0.1;
    // Equal to the frame time, so each frame takes one physics step and 50 frames make one second.
    o.physicsStep = 0.02;
    return o;
  }

  GameObject* Ball(const char* name, Vector3 at, Vector2 velocity, const char* tag = "Bullet") {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<PhysicsBody2D>([](PhysicsBody2D& b) {
      b.bodyType = BodyType::Dynamic;
      b.shape = ShapeType::Circle;
      b.radius = 0.1f;
      // Full restitution and no friction let a ball keep nearly all its speed in a bounce, which
      // the bounce test relies on.
      b.restitution = 1;
      b.friction = 0;
    });
    body->SetVelocity(velocity);
    return o;
  }

  GameObject* Box(const char* name, Vector3 at, Vector2 size, bool trigger, const char* tag = "") {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    // bodyType keeps its default here; the tests count on that being a static body.
    o->AddComponent<PhysicsBody2D>([&](PhysicsBody2D& b) {
      b.size = size;
      b.isTrigger = trigger;
      b.triggerTag = tag;
    });
    return o;
  }

  engine::Engine engine_{Options()};
};

TEST_F(PhysicsTest, DynamicBodyFliesStraightAndSpinsWithoutGravity) {
  GameObject* ball = Ball("ball", {0, 0, 3}, {2, 0});
  // At 90 degrees a second the ball makes a quarter turn in the second run below, while velocity 2
  // carries it to x = 2.
  ball->GetComponent<PhysicsBody2D>()->SetAngularVelocity(90);
  engine_.RunFrames(50);  // one second
  const Vector3 p = ball->transform().position();
  EXPECT_NEAR(p.x, 2, 0.05f);
  EXPECT_NEAR(p.y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(p.z, 3);  // depth is the renderer's, not the world's
  EXPECT_NEAR(engine::math::DeltaAngle(0, ball->transform().rotation()), 90, 2);
}

TEST_F(PhysicsTest, DynamicBodyBouncesOffAStaticBox) {
  GameObject* ball = Ball("ball", {0, 0}, {5, 0});
  // The near face is at 1 - 0.1 = 0.9, so the ball, radius 0.1, touches it with its centre at 0.8,
  // after 0.16 s. The 25 frames last 0.5 s, leaving time to bounce and travel back.
  Box("wall", {1, 0}, {0.2f, 4}, false);
  engine_.RunFrames(25);
  EXPECT_LT(ball->GetComponent<PhysicsBody2D>()->velocity().x, -4);
  EXPECT_LT(ball->transform().position().x, 0.9f);
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesAfterTheStep) {
  GameObject* ball = Ball("ball", {-1, 0}, {4, 0});
  GameObject* zone = Box("zone", {0, 0}, {0.5f, 2}, true);
  auto* zoneEar = zone->AddComponent<Listener>();
  auto* ballEar = ball->AddComponent<Listener>();
  // The zone spans -0.25 to 0.25. With its radius of 0.1 the ball overlaps it from x = -0.35 to
  // 0.35, about 0.16 s to 0.34 s into this one-second run, so both enter and exit fall inside it.
  engine_.RunFrames(50);
  EXPECT_EQ(zoneEar->calls, (std::vector<std::string>{"enter ball", "exit ball"}));
  EXPECT_EQ(ballEar->calls, (std::vector<std::string>{"enter zone", "exit zone"}));
  // A solid wall is bounced off, never reported.
  GameObject* other = Ball("other", {3, 0}, {4, 0});
  auto* otherEar = other->AddComponent<Listener>();
  Box("wall", {4, 0}, {0.2f, 2}, false);
  engine_.RunFrames(25);
  EXPECT_TRUE(otherEar->calls.empty());
}

TEST_F(PhysicsTest, BodiesOfOneNegativeGroupPassThroughEachOther) {
  // Group 0 is the control round: the same two bodies must collide there, or passing through each
  // other would prove nothing about the negative group.
  for (const int16_t group : {int16_t{0}, int16_t{-1}}) {
    GameObject* a = Ball("a", {-1, 0}, {3, 0});
    GameObject* b = Ball("b", {1, 0}, {-3, 0});
    for (GameObject* o : {a, b}) o->GetComponent<PhysicsBody2D>()->group = group;
    // The group is read with the shape: rebuild it as a template would have set it.
    for (GameObject* o : {a, b}) o->GetComponent<PhysicsBody2D>()->SetBoxSize({0.2f, 0.2f});
    // In 0.6 s at speed 3 an unhindered "a" gets from -1 to 0.8, past the 0.5 checked below; one
    // that meets "b" near the middle bounces back to the negative side.
    engine_.RunFrames(30);
    if (group == 0) {
      EXPECT_LT(a->transform().position().x, 0) << "bodies of no group collide";
    } else {
      EXPECT_GT(a->transform().position().x, 0.5f) << "one negative group passes through";
    }
    engine::Destroy(a);
    engine::Destroy(b);
    // Destruction waits for the end of a frame, so this step clears both bodies before the next
    // round creates its own pair.
    engine_.Step();
  }
}

TEST_F(PhysicsTest, TagFilterHidesOtherObjects) {
  // The two balls differ in tag and height only. Both cross the zone, which reaches from y = -1.5
  // to 1.5, so the tag alone decides which one is reported.
  Ball("grain", {-1, 0.5f}, {4, 0}, "Bullet");
  Ball("pebble", {-1, -0.5f}, {4, 0}, "Untagged");
  auto* ear = Box("zone", {0, 0}, {0.5f, 3}, true, "Bullet")->AddComponent<Listener>();
  engine_.RunFrames(20);
  EXPECT_EQ(ear->calls, (std::vector<std::string>{"enter grain", "exit grain"}));
}

TEST_F(PhysicsTest, AReceiverMayDestroyTheOtherBodyInsideItsCall) {
  // Two zones overlap where the ball enters both in the same step: the first destroys it,
  // the second must not hear of it, and nothing touches the destroyed body afterwards.
  GameObject* ball = Ball("ball", {-0.5f, 0}, {3, 0});
  auto* first = Box("first", {0, 0}, {0.4f, 2}, true)->AddComponent<Listener>();
  first->destroyOther = true;
  auto* second = Box("second", {0, 0}, {0.4f, 2}, true)->AddComponent<Listener>();
  second->destroyOther = true;
  // The raw pointer dangles after the ball is destroyed; the Ref can still be asked.
  engine::Ref<GameObject> ref(ball);
  engine_.RunFrames(30);
  EXPECT_FALSE(ref);
  // Both zones share place and size and both destroy, so the test does not depend on which one
  // hears first: the sum must be one call.
  EXPECT_EQ(first->calls.size() + second->calls.size(), 1u);
  // The two boxes still have bodies, and those keep the world alive.
  EXPECT_TRUE(engine::physics::WorldExists());
}

TEST_F(PhysicsTest, HeldBodyFollowsItsParentThenFliesWhenReleased) {
  GameObject* holder = GameObject::Create("holder");
  GameObject* grain = Ball("grain", {0, 0}, {0, 0});
  grain->transform().SetParent(&holder->transform(), false);
  grain->transform().SetLocalPosition({1, 0, 0});
  auto* body = grain->GetComponent<PhysicsBody2D>();
  body->SetFrozen(true);
  auto* ear = Box("zone", {0, 1}, {0.5f, 0.5f}, true)->AddComponent<Listener>();
  // A quarter turn counter-clockwise takes the local offset (1, 0) to (0, 1), the centre of the
  // zone.
  holder->transform().SetLocalRotation(90);  // the grain now sits inside the zone, held
  engine_.RunFrames(10);
  EXPECT_NEAR(grain->transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(grain->transform().position().y, 1, 1e-4f);
  EXPECT_TRUE(ear->calls.empty()) << "a held body touches nothing";

  // Passing true keeps the grain where it is in the world, at (0, 1). From there 0.2 s at speed 5
  // ends at y = 2.
  grain->transform().SetParent(nullptr, true);
  body->SetFrozen(false);
  body->SetVelocity({0, 5});
  engine_.RunFrames(10);
  EXPECT_NEAR(grain->transform().position().y, 2, 0.05f);
  // The grain was inside the zone all along, yet enter arrives only after its release, followed by
  // exit as it flies out of the top.
  EXPECT_EQ(ear->calls, (std::vector<std::string>{"enter grain", "exit grain"}));
}

TEST_F(PhysicsTest, AStaticTriggerMovedByGameCodeMeetsABodyWhereItNowIs) {
  // The ball is at rest, so a contact can come only from the zone being moved.
  GameObject* ball = Ball("ball", {3, 0}, {0, 0});
  GameObject* zone = Box("zone", {0, 0}, {0.5f, 0.5f}, true);
  auto* ear = zone->AddComponent<Listener>();
  engine_.RunFrames(5);
  EXPECT_TRUE(ear->calls.empty());
  // Only the transform is set, with no call on the body, so the trigger shape has to follow the
  // object by itself.
  zone->transform().SetPosition(ball->transform().position());
  engine_.RunFrames(2);
  EXPECT_EQ(ear->calls, (std::vector<std::string>{"enter ball"}));
}

TEST_F(PhysicsTest, WorldLivesExactlyWhileABodyDoes) {
  engine_.RunFrames(3);
  EXPECT_FALSE(engine::physics::WorldExists()) << "a scene without bodies makes no world";
  GameObject* ball = Ball("ball", {0, 0}, {1, 0});
  EXPECT_TRUE(engine::physics::WorldExists());
  engine_.RunFrames(5);
  // Five, not eight: the three frames before the ball existed had no world to step.
  EXPECT_EQ(engine::physics::StepsTaken(), 5u);
  engine::Destroy(ball);
  // The body goes at the end of this frame, and as the last one it takes the world with it.
  engine_.Step();
  EXPECT_FALSE(engine::physics::WorldExists());
}

}  // namespace
