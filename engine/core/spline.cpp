#include "engine/core/spline.h"

#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Knot spacing of the centripetal form (the square root of the distance): it neither
// overshoots nor loops where neighbouring points are unevenly spaced.
float KnotStep(Vector3 from, Vector3 to) { return std::max(1e-4f, std::sqrt((to - from).Length())); }

}  // namespace

void Spline::Precompute() {
  if (IsPrecomputed()) return;
  assert(points.size() >= 2 && "a spline needs at least two points");
  if (points.size() < 2) return;
  const size_t n = points.size();
  // Beyond each end the curve carries on straight, so it leaves its ends towards the
  // neighbouring point without a kink.
  auto at = [&](long i) -> Vector3 {
    if (i < 0) return points[0] * 2 - points[1];
    if (i >= static_cast<long>(n)) return points[n - 1] * 2 - points[n - 2];
    return points[static_cast<size_t>(i)];
  };
  segments_.reserve(n - 1);
  for (long i = 0; i + 1 < static_cast<long>(n); ++i) {
    const Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float t0 = KnotStep(p0, p1), t1 = KnotStep(p1, p2), t2 = KnotStep(p2, p3);
    // Catmull-Rom tangents for uneven knots, scaled to the segment's own 0..1 parameter.
    const Vector3 m1 = ((p1 - p0) / t0 - (p2 - p0) / (t0 + t1) + (p2 - p1) / t1) * t1;
    const Vector3 m2 = ((p2 - p1) / t1 - (p3 - p1) / (t1 + t2) + (p3 - p2) / t2) * t1;
    Segment s;
    s.a = p1 * 2 - p2 * 2 + m1 + m2;
    s.b = p2 * 3 - p1 * 3 - m1 * 2 - m2;
    s.c = m1;
    s.d = p1;
    segments_.push_back(s);
  }
  arc_.reserve(segments_.size() * kSamplesPerSegment + 1);
  arc_.push_back(0);
  Vector3 previous = points[0];
  for (const Segment& s : segments_) {
    for (int j = 1; j <= kSamplesPerSegment; ++j) {
      const Vector3 p = s.At(static_cast<float>(j) / kSamplesPerSegment);
      arc_.push_back(arc_.back() + (p - previous).Length());
      previous = p;
    }
  }
  length_ = arc_.back();
}

void Spline::Locate(float t, int& segment, float& u) const {
  assert(IsPrecomputed() && "call Precompute before walking a spline");
  const float s = math::Clamp01(t) * length_;
  // The last sample at or before s, so that s lies between it and the next.
  const auto it = std::upper_bound(arc_.begin(), arc_.end(), s);
  const auto j = static_cast<size_t>(
      std::clamp<std::ptrdiff_t>(it - arc_.begin() - 1, 0, static_cast<std::ptrdiff_t>(arc_.size()) - 2));
  const float span = arc_[j + 1] - arc_[j];
  const float f = span > 0 ? math::Clamp01((s - arc_[j]) / span) : 0.0f;
  const float global = (static_cast<float>(j) + f) / kSamplesPerSegment;
  segment = std::min(static_cast<int>(global), static_cast<int>(segments_.size()) - 1);
  u = global - static_cast<float>(segment);
}

Vector3 Spline::LocalPoint(float t) const {
  if (!IsPrecomputed()) return points.empty() ? Vector3{} : points[0];
  int segment = 0;
  float u = 0;
  Locate(t, segment, u);
  return segments_[static_cast<size_t>(segment)].At(u);
}

Vector3 Spline::LocalDirection(float t) const {
  if (!IsPrecomputed()) return Vector3::right();
  int segment = 0;
  float u = 0;
  Locate(t, segment, u);
  const Vector3 slope = segments_[static_cast<size_t>(segment)].Slope(u);
  if (slope.SqrLength() > 1e-12f) return slope;
  // A standing point of the parameter: the neighbouring stretch of arc says where it goes.
  const float step = 1.0f / static_cast<float>(arc_.size());
  return LocalPoint(std::min(1.0f, t + step)) - LocalPoint(std::max(0.0f, t - step));
}

float Spline::LocalAngle(float t) const {
  const Vector3 v = LocalDirection(t);
  return std::atan2(v.y, v.x) * kRad2Deg;
}

Vector3 Spline::Point(float t) const { return transform().TransformPoint(LocalPoint(t)); }

float Spline::Angle(float t) const {
  const Vector3 v = transform().TransformDirection(LocalDirection(t));
  return std::atan2(v.y, v.x) * kRad2Deg;
}

}  // namespace engine
