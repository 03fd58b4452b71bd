/*
 * Computes the point lists that other drawing code fills and strokes. Leaf and Lens share Spindle
 * and differ in how full their sides are, while Teardrop and RoundStar trace closed curves of
 * their own. The functions keep no state, so equal arguments give equal outlines.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {

using engine::kDeg2Rad;
using engine::kPi;

namespace {

// Two mirrored arcs from a to b whose width at fraction t is width * sin(pi t)^exponent.
Points Spindle(Vector2 a, Vector2 b, float width, float exponent, int count) {
  const Vector2 d = b - a;
  const Vector2 n = Vector2{-d.y, d.x}.Normalized();
  Points pts;
  // Neither side repeats the other's end: with count 24, side 0 runs t from 0 to 11/12 and side 1
  // from 1 down to 1/12. An odd count loses one point.
  const int half = count / 2;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < half; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(half);
      if (side == 1) t = 1 - t;
      // Float rounding can make sin(pi) slightly negative, and a fractional power of that would be
      // NaN, hence the max.
      const float w =
          (side == 0 ? 0.5f : -0.5f) * width * std::pow(std::max(0.0f, std::sin(kPi * t)), exponent);
      pts.push_back(a + d * t + n * w);
    }
  }
  return pts;
}

}  // namespace

Points Leaf(Vector2 base, float length, float width, float degrees, int count) {
  const Vector2 tip = base + Vector2{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)} * length;
  return Spindle(base, tip, width, 0.8f, count);
}

Points Teardrop(Vector2 center, float halfWidth, float halfHeight, bool pointUp, int count) {
  Points pts;
  for (int i = 0; i < count; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    // The product sin(t) * sin(t / 2) peaks near 0.77, so 1.3 brings the widest part to halfWidth.
    // Near t = 0 both factors vanish together, which forms the point.
    const float x = halfWidth * std::sin(t) * std::sin(t * 0.5f) * 1.3f;
    const float y = -halfHeight * std::cos(t);
    pts.push_back({center.x + x, center.y + (pointUp ? -y : y)});
  }
  return pts;
}

Points Lens(Vector2 a, Vector2 b, float bulge, int count) { return Spindle(a, b, bulge, 1.0f, count); }

void DrawLeaf(Pen& pen, Vector2 base, float length, float width, float degrees, Color fill, Color line) {
  const Points leaf = Leaf(base, length, width, degrees);
  const Vector2 tip{base.x + std::cos(degrees * kDeg2Rad) * length,
                    base.y + std::sin(degrees * kDeg2Rad) * length};
  pen.Outlined(leaf, fill, line, length * 0.06f);
  pen.Line(base, Vector2::Lerp(base, tip, 0.8f), length * 0.05f, Shade(fill, 0.75f));
}

Points RoundStar(Vector2 center, float outer, float inner) {
  // Each tip is a short arc instead of a spike, which reads friendlier.
  Points pts;
  for (int i = 0; i < 5; ++i) {
    const float tip = (90.0f + 72.0f * static_cast<float>(i)) * kDeg2Rad;
    for (int k = -2; k <= 2; ++k) {
      const float a = tip + static_cast<float>(k) * 0.09f;
      const float r = outer * (1 - 0.04f * static_cast<float>(k * k));
      pts.push_back({center.x + std::cos(a) * r, center.y + std::sin(a) * r});
    }
    const float valley = tip + 36.0f * kDeg2Rad;
    pts.push_back({center.x + std::cos(valley) * inner, center.y + std::sin(valley) * inner});
  }
  return pts;
}

float Scatter(int i) {
  auto x = static_cast<unsigned>(i) * 2654435761u + 0x9E3779B9u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  // Keeping 24 bits lets a float hold the value exactly, so the largest result is 16777215 /
  // 16777216, below 1.
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

}  // namespace art
