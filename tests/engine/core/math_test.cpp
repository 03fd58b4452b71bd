/*
 * Checks the degree-based angle helpers and the interpolation helper, including wrap-around and an
 * empty interval.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Math, DeltaAngleIsShortestSigned) {
  struct Case {
    float from, to, expected;
  };
  // From 350 to 10 the short way crosses 360, giving +20 rather than -340; a half turn is expected
  // as +180, and -720 counts as 0.
  const Case cases[] = {{0, 90, 90},    {0, 270, -90}, {350, 10, 20},
                        {10, 350, -20}, {0, 180, 180}, {-720, 45, 45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(math::DeltaAngle(c.from, c.to), c.expected, 1e-4f) << c.from << " -> " << c.to;
  }
}

TEST(Math, ClockwiseFromUpAndCounterClockwiseRotation) {
  const Vector2 east = math::DirectionClockwiseFromUp(90);
  EXPECT_NEAR(east.x, 1, 1e-6f);
  EXPECT_NEAR(east.y, 0, 1e-6f);
  // A positive rotation turns "up" towards the left of the screen.
  const Vector2 left = math::Rotate({0, 1}, 90);
  EXPECT_NEAR(left.x, -1, 1e-6f);
  EXPECT_NEAR(left.y, 0, 1e-6f);
}

TEST(Math, InverseLerpAndRepeat) {
  EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 3), 0.5f);
  // Equal ends would divide by 2 - 2 = 0, so the expected result is 0.
  EXPECT_FLOAT_EQ(math::InverseLerp(2, 2, 3), 0.0f);
  EXPECT_FLOAT_EQ(math::Repeat360(-30), 330.0f);
  EXPECT_FLOAT_EQ(math::Repeat360(720), 0.0f);
}

}  // namespace
}  // namespace engine
