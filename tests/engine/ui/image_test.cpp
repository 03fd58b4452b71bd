/*
 * Checks the fill arithmetic of Image without drawing anything: the clamp on the amount, the angle
 * of a radial fill and the part of a rectangle that a linear fill covers.
 */
#include "engine/ui/image.h"

#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

TEST(Image, FillAmountIsClampedToUnitRange) {
  Engine engine(test::FixedScreen(1080, 1920));
  auto* image = GameObject::Create("Star")->AddComponent<Image>();
  // NaN has its own row because it compares false with every number, so a clamp made of less-than
  // tests alone would let it through.
  const std::pair<float, float> cases[] = {
      {0.25f, 0.25f},
      {-0.5f, 0},
      {1.5f, 1},
      {0, 0},
      {1, 1},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 1},
  };
  for (const auto& [in, out] : cases) {
    image->SetFillAmount(in);
    EXPECT_EQ(image->fillAmount(), out) << in;
  }
}

TEST(Image, RadialFillSweepsFromTheTop) {
  Engine engine(test::FixedScreen(1080, 1920));
  auto* image = GameObject::Create("Star")->AddComponent<Image>();
  image->SetFillAmount(0.25f);
  EXPECT_EQ(image->RadialSweepDegrees(), 360);  // a simple image is drawn whole
  // The amount set while the image was simple is kept and counts as soon as the type changes: 0.25
  // x 360 = 90.
  image->type = ImageType::Filled;
  EXPECT_EQ(image->RadialSweepDegrees(), 90);
  image->SetFillAmount(2);
  EXPECT_EQ(image->RadialSweepDegrees(), 360);
}

TEST(Image, LinearFillsCoverTheirShareFromTheOrigin) {
  Engine engine(test::FixedScreen(1080, 1920));
  auto* image = GameObject::Create("Bar")->AddComponent<Image>();
  image->type = ImageType::Filled;
  image->SetFillAmount(0.25f);
  // The rectangle is 200 wide and 20 high, so a quarter is 50 across or 5 up. Origin 0 keeps the
  // left or bottom edge, origin 1 the right or top one. A radial fill leaves the rectangle whole,
  // since its share is expressed by the sweep angle.
  const Rect local{{-100, -10}, {100, 10}};
  struct Case {
    FillMethod method;
    int origin;
    Rect want;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {{-100, -10}, {-50, 10}}},
      {FillMethod::Horizontal, 1, {{50, -10}, {100, 10}}},
      {FillMethod::Vertical, 0, {{-100, -10}, {100, -5}}},
      {FillMethod::Vertical, 1, {{-100, 5}, {100, 10}}},
      {FillMethod::Radial360, 0, local},
  };
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    const Rect r = image->FilledRect(local);
    // Exact comparison works because a quarter of these sizes has an exact float value.
    EXPECT_EQ(r.min, c.want.min) << static_cast<int>(c.method) << "/" << c.origin;
    EXPECT_EQ(r.max, c.want.max) << static_cast<int>(c.method) << "/" << c.origin;
  }
}

}  // namespace
}  // namespace engine::ui
