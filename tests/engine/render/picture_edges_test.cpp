// A turned or shrunk picture is filtered; whatever lies on its page next to it must never show
// round its quad. Pages start over as a whole and keep the texels of the pictures they held
// before, so the texels beside a picture are anything: here a dark square fills the page first,
// the pages start over, and a round part is drawn from the same corner, turned, over the sky.
// Nothing may differ from the sky outside the part's own circle (off screen: our own
// rasteriser filters from the page's texels as a GL target does from its texture).

#include "render_test_util.h"

#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/sprite_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr int kSide = 512;  // pages as large as the target: the stain shares the first one
const Color kSky(0.53f, 0.78f, 0.91f);

void DrawStain(Canvas& canvas, const SpriteArgs& a) {
  canvas.FillRect({-a.half.x, -a.half.y, 2 * a.half.x, 2 * a.half.y},
                  Tinted(Color(0.05f, 0.05f, 0.1f), a.tint));
}

void DrawPart(Canvas& canvas, const SpriteArgs& a) {
  canvas.FillCircle({0, 0}, a.half.x * 0.9f, Tinted(Color(0.48f, 0.52f, 0.6f), a.tint));
}

struct Case {
  const char* name;
  float degrees;
  float scale;  // drawn at this stretch of the one it was made at
  bool anySize;
};

class PictureEdges : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { SpriteLibrary::Clear(); }
};

TEST_P(PictureEdges, NothingBesideAPictureOnItsPageShowsRoundItsQuad) {
  const Case& c = GetParam();
  SpriteLibrary::Register("test.stain", DrawStain);
  auto target = OffscreenTarget::Create(kSide, kSide);
  ASSERT_NE(target, nullptr);
  CanvasDef def;
  def.pictureBudgetPixels = 10'000'000;
  Canvas canvas(*target, def);
  const auto frame = [&](const char* sprite, float half, const Affine2& place, bool anySize) {
    canvas.BeginFrame(kSky);
    canvas.SetSpace(Space::Pixels);
    canvas.PushTransform(Affine2::Translate({kSide * 0.5f, kSide * 0.5f}) * place);
    canvas.DrawSprite(sprite, {{half, half}, Color::white(), 0}, anySize);
    canvas.PopTransform();
    canvas.EndFrame();
    return canvas.LastFrameStats();
  };
  // The stain, upright: the first picture of the first page, from its corner on.
  EXPECT_EQ(frame("test.stain", 120, Affine2::Identity(), false).pictured, 1u);
  // New art: every picture is forgotten and the pages start over; the part takes the corner.
  SpriteLibrary::Register("test.part", DrawPart);
  const float half = 60;
  const Affine2 place = Affine2::TRS({0.3f, 0.6f}, c.degrees, {c.scale, c.scale});
  if (c.anySize) frame("test.part", half, Affine2::Identity(), false);  // made upright, at its own stretch
  EXPECT_EQ(frame("test.part", half, place, c.anySize).pictured, 1u)
      << "drawn as shapes, not from its picture";
  RgbaImage out;
  ASSERT_TRUE(target->ReadPixels(out));

  // Outside the circle and its soft edge, up to well past the quad's corners: the sky only.
  const Rgba8 sky = out.At(2, 2);
  const float radius = half * 0.9f * c.scale;
  int off = 0, worst = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float d = std::hypot(x + 0.5f - kSide * 0.5f, y + 0.5f - kSide * 0.5f);
      if (d < radius + 2.5f || d > half * c.scale * 1.6f) continue;
      const Rgba8 p = out.At(x, y);
      const int diff = std::max({std::abs(p.r - sky.r), std::abs(p.g - sky.g), std::abs(p.b - sky.b)});
      if (diff > 4) ++off;
      if (diff > worst) {
        worst = diff;
        worstX = x;
        worstY = y;
      }
    }
  }
  EXPECT_EQ(off, 0) << "pixels off the sky round the quad; worst " << worst << " of 255 at (" << worstX
                    << ", " << worstY << ")";
}

INSTANTIATE_TEST_SUITE_P(
    TurnedAndShrunk, PictureEdges,
    ::testing::Values(Case{"Turned", 17, 1, false}, Case{"TurnedOtherWay", -33, 1, false},
                      Case{"ShrunkFromItsStretch", 0, 0.86f, true}, Case{"TurnedAndShrunk", 23, 0.86f, true},
                      Case{"TurnedAndGrown", 40, 1.15f, true}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
