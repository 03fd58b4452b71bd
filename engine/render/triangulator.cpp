#include "engine/render/triangulator.h"

#include <cmath>

namespace engine {
namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Whether p lies inside or on the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float Triangulator::SignedArea(std::span<const Vector2> points) {
  float twice = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

bool Triangulator::IsConvex(std::span<const Vector2> points) {
  const std::size_t n = points.size();
  if (n < 3) return false;
  int turnSign = 0;
  int xFlips = 0;
  float lastDx = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    const Vector2 a = points[i % n], b = points[(i + 1) % n], c = points[(i + 2) % n];
    if (i < n) {
      const float cr = Cross(a, b, c);
      if (cr != 0) {
        const int s = cr > 0 ? 1 : -1;
        if (turnSign == 0) turnSign = s;
        if (s != turnSign) return false;
      }
    }
    // A convex outline that winds once changes horizontal direction exactly twice.
    const float dx = b.x - a.x;
    if (dx != 0) {
      if (lastDx != 0 && (dx > 0) != (lastDx > 0)) ++xFlips;
      lastDx = dx;
    }
  }
  return turnSign != 0 && xFlips <= 2;
}

bool Triangulator::Triangulate(std::span<const Vector2> points, std::vector<int>& triangles) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  if (IsConvex(points)) {
    for (int i = 1; i + 1 < n; ++i) {
      triangles.push_back(0);
      triangles.push_back(i);
      triangles.push_back(i + 1);
    }
    return true;
  }

  // Work on a counter-clockwise ring of indices so that "convex corner" is one sign.
  ring_.resize(static_cast<std::size_t>(n));
  const bool ccw = SignedArea(points) >= 0;
  for (int i = 0; i < n; ++i) ring_[static_cast<std::size_t>(i)] = ccw ? i : n - 1 - i;

  std::size_t guard = 0;
  std::size_t i = 0;
  while (ring_.size() > 3) {
    const std::size_t m = ring_.size();
    const int ip = ring_[(i + m - 1) % m], ic = ring_[i % m], in = ring_[(i + 1) % m];
    const Vector2 a = points[ip], b = points[ic], c = points[in];
    const float cr = Cross(a, b, c);
    bool clip = false;
    bool drop = false;
    if (cr == 0) {
      drop = true;  // a straight or doubled-back corner adds no area
    } else if (cr > 0) {
      clip = true;
      for (std::size_t k = 0; k < m && clip; ++k) {
        const int v = ring_[k];
        if (v == ip || v == ic || v == in) continue;
        const Vector2 p = points[v];
        // Coincident points (a polygon touching itself) do not block an ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) clip = false;
      }
    }
    if (clip || drop) {
      if (clip) {
        triangles.push_back(ip);
        triangles.push_back(ic);
        triangles.push_back(in);
      }
      ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i % m));
      guard = 0;
      if (i >= ring_.size()) i = 0;
      continue;
    }
    i = (i + 1) % m;
    // A full lap without an ear: the outline crosses itself.
    if (++guard > m) return false;
  }
  if (Cross(points[ring_[0]], points[ring_[1]], points[ring_[2]]) != 0) {
    triangles.push_back(ring_[0]);
    triangles.push_back(ring_[1]);
    triangles.push_back(ring_[2]);
  }
  return true;
}

}  // namespace engine
