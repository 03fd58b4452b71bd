#include "engine/core/transform.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldFromParentChain) {
  Engine engine;
  GameObject* parent = GameObject::Create("p");
  parent->transform().SetLocalPosition({2, 0, 0});
  parent->transform().SetLocalRotation(90);  // counter-clockwise
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("c", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child->transform().position(), {2, 2, 0});
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-4f);
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  ExpectNear(parent->transform().InverseTransformPoint({2, 2, 0}), {1, 0, 0});
  ExpectNear(child->transform().up(), {-1, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalPose) {
  Engine engine;
  GameObject* a = GameObject::Create("a");
  a->transform().SetLocalPosition({5, 5, 0});
  a->transform().SetLocalRotation(30);
  GameObject* b = GameObject::Create("b");
  b->transform().SetLocalPosition({1, 2, 0});
  b->transform().SetLocalRotation(10);

  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 2, 0});
  EXPECT_NEAR(b->transform().rotation(), 10, 1e-4f);

  b->transform().SetParent(nullptr, true);
  b->transform().SetParent(&a->transform(), false);
  ExpectNear(b->transform().localPosition(), {1, 2, 0});
  EXPECT_EQ(a->transform().childCount(), 1);
}

TEST(Transform, RotateAroundMovesAndTurns) {
  Engine engine;
  GameObject* o = GameObject::Create("o");
  o->transform().SetPosition({1, 0, 0});
  o->transform().RotateAround({0, 0, 0}, 90);
  ExpectNear(o->transform().position(), {0, 1, 0});
  EXPECT_NEAR(o->transform().rotation(), 90, 1e-4f);
}

}  // namespace
}  // namespace engine
