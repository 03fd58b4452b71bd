#pragma once
// A smooth open curve through a list of points in its object's own frame, walked by a
// fraction of its arc length: equal steps of the fraction are equal distances along it.
// The points and angles it gives in the scene follow the object as it moves and turns.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {

class Spline : public Component {
 public:
  // The curve passes through these, in order (the object's own frame); two or more,
  // each apart from the one before.
  std::vector<Vector3> points;

  // Builds the curve and its arc-length table from `points`. Only the first call does the
  // work, so it may be called by whoever needs the curve first.
  void Precompute();
  bool IsPrecomputed() const { return !segments_.empty(); }

  // Length along the arc, in the object's own units.
  float Length() const { return length_; }
  // The point and the direction of travel (degrees about the screen axis, counter-clockwise
  // from +x) at fraction t of the arc length, clamped to 0..1; in the object's own frame.
  Vector3 LocalPoint(float t) const;
  float LocalAngle(float t) const;
  // The same in the scene.
  Vector3 Point(float t) const;
  float Angle(float t) const;

  // Samples of the arc per segment between two given points; the table's resolution.
  static constexpr int kSamplesPerSegment = 48;

 private:
  // One piece between two given points: p(u) = ((a u + b) u + c) u + d for u in 0..1.
  struct Segment {
    Vector3 a, b, c, d;
    Vector3 At(float u) const { return ((a * u + b) * u + c) * u + d; }
    Vector3 Slope(float u) const { return (a * (3 * u) + b * 2) * u + c; }
  };
  // The segment and its own parameter at fraction t.
  void Locate(float t, int& segment, float& u) const;
  Vector3 LocalDirection(float t) const;

  std::vector<Segment> segments_;
  // Arc length from the start at each sample; sample j sits at global parameter
  // j / kSamplesPerSegment.
  std::vector<float> arc_;
  float length_ = 0;
};

}  // namespace engine
