#pragma once
// A scene node: local position, rotation about the screen axis (degrees,
// counter-clockwise) and scale, in a parent-child hierarchy. World values are
// derived from the chain of parents on demand.

#include "engine/core/frame_pool.h"
#include "engine/core/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) with z carried along.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vector3 ApplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, v.z}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
  }
  Affine Inverse() const;
  static Affine TRS(Vector3 position, float degrees, Vector3 scale);
};

class Transform {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* parent() const { return parent_; }
  Transform* root();

  // Moves under a new parent (nullptr: a root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local ones.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Moved();
  }
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;  // world degrees about z
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;

  void Translate(Vector3 delta) {
    localPosition_ += delta;
    Moved();
  }
  void Rotate(float degrees) {
    localRotation_ += degrees;
    Moved();
  }
  // Rotates about a world point by an angle, moving and turning the node.
  void RotateAround(Vector3 worldPoint, float degrees);

  Vector3 up() const;     // world direction of local +y
  Vector3 right() const;  // world direction of local +x
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }
  Vector3 TransformDirection(Vector3 local) const;
  Vector3 InverseTransformDirection(Vector3 world) const;

  Affine LocalMatrix() const;
  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }

 private:
  friend class GameObject;
  friend class Engine;
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  void DetachFromParent();
  // Any node moved, turned, scaled or re-parented: every kept world matrix is out of date.
  static void Moved() { ++moves_; }

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  frame_pool::Vector<Transform*> children_;
  Vector3 localPosition_;
  float localRotation_ = 0;
  Vector3 localScale_ = Vector3::one();
  // The cosine and sine of the rotation as last turned into a matrix: every world position asks
  // for the matrices of the whole parent chain, and most nodes keep their angle for long.
  mutable float turnedRotation_ = 0, cos_ = 1, sin_ = 0;
  // The world matrix as last made, while no node anywhere has changed since (`moves_` then
  // still reads `worldMoves_`): a frame's reads come in runs between its writes, e.g. every
  // seed of a ring asking for its world position through the same parent chain. The kept
  // matrix is the one the chain would make again, bit for bit.
  mutable Affine world_;
  mutable uint64_t worldMoves_ = 0;
  static inline uint64_t moves_ = 1;  // main thread only, as the scene itself
};

}  // namespace engine
