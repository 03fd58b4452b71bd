/*
 * Derives world values by walking parent links up to the root, and converts world values to local
 * ones before storing them. Writes to the local fields are followed by Moved, which bumps one
 * counter shared by all nodes; LocalToWorld reuses its kept matrix only while that counter stands
 * still. Positions go through the full matrices, while rotation sums angles and scale multiplies
 * factors, so under a turned, unevenly scaled parent those two only approximate the matrix.
 */
#include "engine/core/transform.h"

#include "engine/core/object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

Affine Affine::TRS(Vector3 position, float degrees, Vector3 scale) {
  const float r = degrees * kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y, position.z};
}

Affine Transform::LocalMatrix() const {
  // The same arithmetic as Affine::TRS, with the angle's cosine and sine kept while it holds
  // (compared bit for bit: -0 turns into a sine of -0).
  if (std::memcmp(&localRotation_, &turnedRotation_, sizeof(float)) != 0) {
    const float r = localRotation_ * kDeg2Rad;
    cos_ = std::cos(r);
    sin_ = std::sin(r);
    turnedRotation_ = localRotation_;
  }
  return {cos_ * localScale_.x, sin_ * localScale_.x, -sin_ * localScale_.y, cos_ * localScale_.y,
          localPosition_.x,     localPosition_.y,     localPosition_.z};
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty, -tz};  // a collapsed scale has no inverse
  const float inv = 1.0f / det;
  Affine r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The inverse shift passes through the inverted linear part: with scale 2 and tx 6, r.a is 0.5
  // and r.tx is -3, so 10 maps back to 2.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Affine Transform::LocalToWorld() const {
  // The counter starts at 1 and worldMoves_ at 0, so a new node builds its matrix on first use.
  if (worldMoves_ == moves_) return world_;
  Affine m = LocalMatrix();
  // Each parent multiplies from the left, so a point meets the node's own matrix first and the
  // root's last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  world_ = m;
  worldMoves_ = moves_;
  return m;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->LocalToWorld().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->WorldToLocal().Apply(world) : world;
  Moved();
}

float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  // Under a parent at 30 degrees, a world angle of 90 is stored as 60. Angles are not wrapped to
  // one turn.
  localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
  Moved();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::RotateAround(Vector3 worldPoint, float degrees) {
  const Vector3 p = position();
  const Vector2 offset = math::Rotate((p - worldPoint).xy(), degrees);
  SetPosition({worldPoint.x + offset.x, worldPoint.y + offset.y, p.z});
  localRotation_ += degrees;
  Moved();
}

Vector3 Transform::up() const { return TransformDirection({0, 1, 0}).Normalized(); }
Vector3 Transform::right() const { return TransformDirection({1, 0, 0}).Normalized(); }

// Directions turn with the node but ignore its scale, as a unit direction should.
Vector3 Transform::TransformDirection(Vector3 local) const {
  const Vector2 v = math::Rotate(local.xy(), rotation());
  return {v.x, v.y, local.z};
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  const Vector2 v = math::Rotate(world.xy(), -rotation());
  return {v.x, v.y, world.z};
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Moved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A cycle would keep every walk up the parents from ending.
  assert(!(parent && parent->IsChildOf(this)) && "SetParent would make a node its own ancestor");
  if (parent == parent_) return;
  const bool wasActive = gameObject_->activeInHierarchy();
  // World values are read before the detach, because they depend on the old parent chain.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  Moved();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 is stored as 3; under a parent scale near zero
    // the world value is stored undivided.
    auto safeDiv = [](float v, float by) { return std::fabs(by) > 1e-12f ? v / by : v; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    Moved();
  }
  gameObject_->RefreshActive(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->gameObject_->name() == name) {
        next = child;
        break;
      }
    }
    // A missing step fails the whole path. Only the first child of a given name is followed, and
    // an empty path returns this node.
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The node is already out of the list here, so with three children an index of 5 becomes 2, the
  // last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to bring the large index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
