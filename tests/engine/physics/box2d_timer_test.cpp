// Box2D's step timers are off: its profile, which every step fills from the system clock in
// the library as built, reads zero however much a step does.

#include "engine/core/engine.h"
#include "engine/physics/physics_body.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

TEST(Box2dTimers, ABusyWorldStepsWithoutTimingItself) {
  // The game's own world is made too, so the program is the one the game links.
  engine::Engine engine;
  engine::GameObject::Create("grain")->AddComponent<engine::PhysicsBody2D>(
      [](engine::PhysicsBody2D& b) { b.bodyType = engine::BodyType::Dynamic; });
  engine.Step();

  b2World world(b2Vec2(0, 0));
  b2CircleShape circle;
  circle.m_radius = 0.1f;
  // Far apart, each body its own island: the library times every one of them.
  for (int i = 0; i < 400; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i), 0);
    def.linearVelocity.Set(0, 1);
    world.CreateBody(&def)->CreateFixture(&circle, 1);
  }
  for (int i = 0; i < 50; ++i) world.Step(0.02f, 8, 3);
  const b2Profile& p = world.GetProfile();
  EXPECT_EQ(p.step, 0.0f);
  EXPECT_EQ(p.solve, 0.0f);
  EXPECT_EQ(p.collide, 0.0f);
  EXPECT_EQ(p.solveInit, 0.0f);
  EXPECT_NEAR(world.GetBodyList()->GetPosition().y, 1.0f, 1e-3f) << "the bodies moved all the same";
}

}  // namespace
