/*
 * Provides the arithmetic for positions, colours and angles as plain value types and free
 * functions with no shared state. The compound operators are built on the simple ones, and
 * LerpAngle on DeltaAngle, which rests on Repeat360, so a change to a lower one shows in those
 * above it. The Lerp members of the types extrapolate when t leaves the range 0 to 1, whereas
 * math::Lerp and LerpAngle clamp it.
 */
#pragma once
// Small value types for scene space: vectors, colours and the angle helpers.
// Angles are degrees. A rotation is about the axis perpendicular to the screen,
// positive counter-clockwise as the player sees it.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, so results that differ only by rounding are unequal; a vector
  // with a NaN component is unequal even to itself.
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vector2 Normalized() const {
    const float len = Length();
    // A length of 1e-6 or less gives the zero vector instead of a division by nearly nothing, so
    // callers can't count on a unit result.
    return len > 1e-6f ? *this / len : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float xv, float yv, float zv = 0) : x(xv), y(yv), z(zv) {}
  // Lets a Vector2 stand where a Vector3 is expected, with z set to 0; Input::mousePosition relies
  // on this. The way back is the explicit xy(), which drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's own vectors

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;

  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    const float len = Length();
    return len > 1e-6f ? *this / len : Vector3{};
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Linear colour with components in [0, 1].
struct Color {
  // A default colour is opaque white, unlike the vectors, which start at zero.
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float rv, float gv, float bv, float av = 1) : r(rv), g(gv), b(bv), a(av) {}
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // From 0xRRGGBB (and an alpha in [0, 1]).
  static constexpr Color Hex(unsigned rgb, float alpha = 1) {
    // Each byte is shifted down, masked and scaled by 255: 0xFF8000 gives r = 1, g = 128/255
    // (about 0.502) and b = 0. Bits above the lowest 24 are ignored.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace math {

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// For curves that overshoot: from 10 to 20, t = 1.2 gives 22 here, while Lerp stops at 20.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Lands exactly on the target once it is within reach, so repeated steps don't oscillate: from 0
// towards 5 by 2 goes 2, 4, 5. maxDelta should not be negative, since that would step away from
// the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps an angle into [0, 360).
inline float Repeat360(float degrees) {
  // fmod keeps the sign of its first argument, so -30 stays -30 and needs 360 added to become 330.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which would break the half-open
  // range; it becomes 0.
  return r >= 360.0f ? 0.0f : r;
}
// Shortest signed difference target - current, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
  // -20. Exactly half a turn stays +180.
  float d = Repeat360(target - current);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// Takes the short way round but doesn't wrap the result: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// The tolerance is absolute, so for large values, where neighbouring floats lie further apart than
// eps, it amounts to exact equality.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Zero counts as positive, so the result is never 0.
constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
// Smooth Hermite step between 0 and 1.
constexpr float SmoothStep01(float t) {
  // Without the clamp the cubic would turn back outside 0 to 1. At 0.25 it gives 0.0625 * 2.5 =
  // 0.15625.
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Direction of a seed angle on a ring: measured clockwise from straight up.
inline Vector2 DirectionClockwiseFromUp(float degrees) {
  // Sine and cosine trade their usual places, which puts 0 degrees at (0, 1) and 90 degrees at (1,
  // 0).
  const float r = degrees * kDeg2Rad;
  return {std::sin(r), std::cos(r)};
}
// Rotates v counter-clockwise by the angle (the screen-axis convention).
inline Vector2 Rotate(Vector2 v, float degrees) {
  // Turns (1, 0) by 90 degrees into (0, 1), up to rounding; this is the opposite sense to
  // DirectionClockwiseFromUp.
  const float r = degrees * kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace math
}  // namespace engine
