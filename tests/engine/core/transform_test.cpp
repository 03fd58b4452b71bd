/*
 * Checks that the transform hierarchy turns local poses into world poses and back through
 * position, rotation and scale. The small scenes have hand-worked results, compared within 1e-4.
 * The last test has no fixed numbers: it multiplies the chain's local matrices afresh and compares
 * that product bit for bit with the matrix the transform keeps. Its table of changes runs in order
 * on one shared hierarchy, so each change starts from the state the one before it left.
 */
#include "engine/core/transform.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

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
  // Scale first, then turn, then move: (1,0,0) doubles to (2,0,0), turns 90 degrees to (0,2,0),
  // and the parent's (2,0,0) makes it (2,2,0).
  ExpectNear(child->transform().position(), {2, 2, 0});
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-4f);
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  // The same steps undone in reverse: (2,2,0) less (2,0,0) is (0,2,0), turned back it is (2,0,0),
  // halved it is (1,0,0).
  ExpectNear(parent->transform().InverseTransformPoint({2, 2, 0}), {1, 0, 0});
  // A direction, so neither the parent's position nor its scale of 2 shows: the result stays of
  // length one.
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

  // Keeping the world pose means the local one is recomputed: b ends up turned by 10 - 30 = -20
  // degrees relative to a.
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 2, 0});
  EXPECT_NEAR(b->transform().rotation(), 10, 1e-4f);

  // Detaching with the world pose kept makes (1,2,0) the local position again, which the next
  // attach must leave untouched.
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

// The product of the chain's own matrices, made afresh: what a world matrix must be.
Affine ChainMatrix(const Transform& t) {
  Affine m = t.LocalMatrix();
  // Each ancestor multiplies from the left, so the root's matrix ends up outermost. Float products
  // depend on grouping, so another grouping could differ in the last bits and fail SameBits.
  for (const Transform* p = t.parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

// Stricter than comparing floats: 0.0 and -0.0 count as different here.
bool SameBits(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// World matrices are kept between changes: after every kind of change anywhere in the chain
// (or beside it) the kept one must be exactly the one the chain makes afresh.
TEST(Transform, AKeptWorldMatrixFollowsEveryKindOfChange) {
  Engine engine;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalPosition({-3, 4, 0});
  other->transform().SetLocalRotation(-20);
  mid->transform().SetLocalPosition({1, 0, 0});
  leaf->transform().SetLocalPosition({0, 2, 0});
  Transform& r = root->transform();
  Transform& m = mid->transform();
  Transform& l = leaf->transform();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"root moved",
       [&] {
         r.SetLocalPosition({3, 1, 0});
       }},
      {"root turned", [&] { r.SetLocalRotation(37); }},
      {"root scaled",
       [&] {
         r.SetLocalScale({2, 0.5f, 1});
       }},
      {"middle translated",
       [&] {
         m.Translate({0.25f, -1, 0});
       }},
      {"middle rotated", [&] { m.Rotate(12); }},
      {"middle placed in the world",
       [&] {
         m.SetPosition({7, -2, 0});
       }},
      {"middle turned in the world", [&] { m.SetRotation(100); }},
      {"root turned about a point",
       [&] {
         r.RotateAround({1, 1, 0}, 45);
       }},
      {"middle moved under another node", [&] { m.SetParent(&other->transform(), true); }},
      {"the other node moved",
       [&] {
         other->transform().SetLocalPosition({0, -5, 0});
       }},
      {"middle moved back keeping its local pose", [&] { m.SetParent(&r, false); }},
      {"middle made a root", [&] { m.SetParent(nullptr, true); }},
      {"leaf moved",
       [&] {
         l.SetLocalPosition({1, 1, 0});
       }},
  };
  // Do not reorder the table freely: "the other node moved" affects the leaf only while the middle
  // node hangs under it.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Read first, so a matrix is kept from before the change.
    (void)l.position();
    (void)m.LocalToWorld();
    change.apply();
    EXPECT_TRUE(SameBits(l.LocalToWorld(), ChainMatrix(l)));
    EXPECT_TRUE(SameBits(m.LocalToWorld(), ChainMatrix(m)));
    // The position is checked apart from the matrix: the parent's fresh matrix applied to the
    // local position, or the local position itself for a root.
    const Vector3 expected =
        m.parent() ? ChainMatrix(*m.parent()).Apply(m.localPosition()) : m.localPosition();
    EXPECT_EQ(m.position(), expected);
  }
}

}  // namespace
}  // namespace engine
