// The pod curve against plain geometry: straight pods, a circle's arc, even steps of the
// arc-length fraction, and values that follow the curve's object as it moves and turns.

#include "engine/core/spline.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

Spline& MakeSpline(std::vector<Vector3> points, Transform* parent = nullptr) {
  GameObject* o = GameObject::Create("pod", parent);
  Spline* s = o->AddComponent<Spline>([&](Spline& c) { c.points = std::move(points); });
  s->Precompute();
  return *s;
}

// Points on a circle of radius r about the origin from angle a0 to a1 (degrees).
std::vector<Vector3> ArcPoints(float r, float a0, float a1, int count) {
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(count - 1)) * kDeg2Rad;
    out.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  return out;
}

// The arc between two fractions measured by a fine polyline through the curve itself.
float ArcBetween(const Spline& s, float t0, float t1) {
  constexpr int kSteps = 64;
  float sum = 0;
  Vector3 previous = s.LocalPoint(t0);
  for (int i = 1; i <= kSteps; ++i) {
    const Vector3 p = s.LocalPoint(t0 + (t1 - t0) * static_cast<float>(i) / kSteps);
    sum += (p - previous).Length();
    previous = p;
  }
  return sum;
}

TEST(Spline, StraightTwoPointPodIsItsChordWithItsDirection) {
  struct Case {
    Vector3 from, to;
    float angle;  // degrees
  };
  const Case cases[] = {{{0, 0, 0}, {3, 4, 0}, 53.130102f},
                        {{1, 1, 0}, {-2, 1, 0}, 180},
                        {{0.5f, 2, 0}, {0.5f, -1, 0}, -90},
                        {{-1, -1, 0}, {1, 1, 0}, 45}};
  for (const Case& c : cases) {
    Engine engine;
    Spline& s = MakeSpline({c.from, c.to});
    const float distance = Vector3::Distance(c.from, c.to);
    EXPECT_NEAR(s.Length(), distance, 1e-4f);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
      const Vector3 expected = Vector3::Lerp(c.from, c.to, t);
      EXPECT_NEAR(s.LocalPoint(t).x, expected.x, 1e-4f) << t;
      EXPECT_NEAR(s.LocalPoint(t).y, expected.y, 1e-4f) << t;
      EXPECT_NEAR(math::DeltaAngle(s.LocalAngle(t), c.angle), 0, 1e-3f) << t;
    }
  }
}

TEST(Spline, ManyPointsOnAStraightLineStayStraightAndEven) {
  Engine engine;
  // Unevenly spaced points along one line: the curve must neither bulge nor overshoot.
  Spline& s = MakeSpline({{0, 0, 0}, {0.2f, 0.2f, 0}, {2, 2, 0}, {2.5f, 2.5f, 0}});
  EXPECT_NEAR(s.Length(), 2.5f * std::sqrt(2.0f), 1e-3f);
  for (int i = 0; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10;
    const Vector3 p = s.LocalPoint(t);
    EXPECT_NEAR(p.x, p.y, 1e-4f) << t;
    EXPECT_NEAR(p.x, 2.5f * t, 2e-3f) << t;
    EXPECT_NEAR(s.LocalAngle(t), 45, 1e-2f) << t;
  }
}

TEST(Spline, ArcOfACircleHasTheCirclesLengthAndTangent) {
  Engine engine;
  const float r = 1.7f;
  Spline& s = MakeSpline(ArcPoints(r, 0, 180, 13));
  EXPECT_NEAR(s.Length(), kPi * r, kPi * r * 2e-3f);
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    // Counter-clockwise round the centre: at angle a the way goes towards a + 90. At the two
    // ends the curve leaves along the chord to its neighbour, half a point step (7.5
    // degrees) off the circle's tangent.
    const float a = 180 * t;
    const bool end = t == 0 || t == 1;
    const Vector3 p = s.LocalPoint(t);
    EXPECT_NEAR(p.Length(), r, 5e-3f) << t;
    EXPECT_NEAR(math::DeltaAngle(std::atan2(p.y, p.x) * kRad2Deg, a), 0, 0.5f) << t;
    EXPECT_NEAR(math::DeltaAngle(s.LocalAngle(t), a + 90), 0, end ? 7.6f : 1.0f) << t;
  }
}

// Equal steps of the fraction cover equal stretches of arc, to within 0.5 % of a step, on
// a pod with points bunched at one end (where the curve's own parameter runs fastest).
TEST(Spline, EqualFractionStepsAreEqualArcDistances) {
  Engine engine;
  Spline& s = MakeSpline({{0, 0, 0}, {0.1f, 0.3f, 0}, {0.3f, 0.4f, 0}, {2, -1, 0}, {4, 1.5f, 0}});
  constexpr int kSteps = 40;
  const float step = s.Length() / kSteps;
  float total = 0;
  for (int i = 0; i < kSteps; ++i) {
    const float d = ArcBetween(s, static_cast<float>(i) / kSteps, static_cast<float>(i + 1) / kSteps);
    EXPECT_NEAR(d, step, step * 5e-3f) << "step " << i;
    total += d;
  }
  EXPECT_NEAR(total, s.Length(), s.Length() * 1e-3f);
}

TEST(Spline, PassesThroughItsPointsAndClampsTheFraction) {
  Engine engine;
  const std::vector<Vector3> points{
      {-0.3f, 1.67f, 0}, {-1.8f, 0.16f, 0}, {-0.63f, -1.74f, 0}, {1.48f, -1.04f, 0}};
  Spline& s = MakeSpline(points);
  for (const Vector3& p : points) {
    float nearest = 1e9f;
    for (int i = 0; i <= 2000; ++i)
      nearest = std::min(nearest, Vector3::Distance(s.LocalPoint(i / 2000.0f), p));
    EXPECT_LT(nearest, 5e-3f);
  }
  EXPECT_EQ(s.LocalPoint(-0.5f), s.LocalPoint(0));
  EXPECT_EQ(s.LocalPoint(1.5f), s.LocalPoint(1));
  EXPECT_NEAR(Vector3::Distance(s.LocalPoint(0), points.front()), 0, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(s.LocalPoint(1), points.back()), 0, 1e-5f);
}

// The table is kept in the curve's own frame, so turning or moving its parent moves the
// scene values without building anything again.
TEST(Spline, SceneValuesFollowTheTurningParent) {
  Engine engine;
  GameObject* centre = GameObject::Create("centre");
  centre->transform().SetLocalPosition({1, 2, 0});
  Spline& s = MakeSpline({{1, 0, 0}, {3, 0, 0}}, &centre->transform());
  const float length = s.Length();
  EXPECT_NEAR(s.Point(0.5f).x, 3, 1e-4f);
  EXPECT_NEAR(s.Point(0.5f).y, 2, 1e-4f);
  EXPECT_NEAR(s.Angle(0.5f), 0, 1e-4f);
  centre->transform().SetLocalRotation(90);
  EXPECT_NEAR(s.Point(0.5f).x, 1, 1e-4f);
  EXPECT_NEAR(s.Point(0.5f).y, 4, 1e-4f);
  EXPECT_NEAR(s.Angle(0.5f), 90, 1e-4f);
  EXPECT_NEAR(s.LocalAngle(0.5f), 0, 1e-4f);
  EXPECT_EQ(s.Length(), length);
}

TEST(Spline, PrecomputeRunsOnce) {
  Engine engine;
  Spline& s = MakeSpline({{0, 0, 0}, {1, 0, 0}});
  s.points = {{0, 0, 0}, {5, 0, 0}};
  s.Precompute();
  EXPECT_NEAR(s.Length(), 1, 1e-5f) << "a second Precompute rebuilt the table";
}

}  // namespace
}  // namespace engine
