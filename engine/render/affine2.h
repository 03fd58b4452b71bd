#pragma once
// A 2D affine map (rotation, scale, shear and translation) as a 2x3 matrix, the
// currency of the canvas transform stack. Angles in degrees, counter-clockwise.

#include "engine/core/math.h"

#include <cmath>

namespace engine {

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty): columns (a, b) and (c, d) are the
// images of the x and y axes.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Identity() { return {}; }
  static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotate(float degrees) {
    const float r = degrees * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // Scale first, then rotation, then translation: how a scene node places its children.
  static Affine2 TRS(Vector2 position, float degrees, Vector2 scale) {
    const float r = degrees * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
  }

  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (for directions and extents).
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  // (this * o) applies o first, then this.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  constexpr float Determinant() const { return a * d - b * c; }
  // The largest stretch of a unit length, used to pick segment counts and text sizes.
  float MaxScale() const { return std::sqrt(std::fmax(a * a + b * b, c * c + d * d)); }
  // The mean stretch (square root of the area ratio).
  float AreaScale() const { return std::sqrt(std::fabs(Determinant())); }

  Affine2 Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    const float id = 1.0f / det;
    const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
    return {ia, ib, ic, idd, -(ia * tx + ic * ty), -(ib * tx + idd * ty)};
  }
};

}  // namespace engine
