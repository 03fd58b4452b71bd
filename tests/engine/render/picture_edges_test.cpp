// Off screen, our own rasteriser filters turned and shrunk pictures from the page's texels as a
// GL target does from its texture: nothing beside a picture on its page may show round its quad
// (the scene: picture_edges_scene.h).

#include "picture_edges_scene.h"

#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class PictureEdges : public ::testing::TestWithParam<test::PictureEdgesCase> {
 protected:
  void TearDown() override { SpriteLibrary::Clear(); }
};

TEST_P(PictureEdges, NothingBesideAPictureOnItsPageShowsRoundItsQuad) {
  constexpr int kSide = 512;
  auto target = OffscreenTarget::Create(kSide, kSide);
  ASSERT_NE(target, nullptr);
  CanvasDef def;
  def.pictureBudgetPixels = 10'000'000;
  Canvas canvas(*target, def);
  const test::PictureEdgesResult r = test::DrawPictureEdges(canvas, *target, kSide, GetParam());
  ASSERT_TRUE(r.read);
  EXPECT_EQ(r.stainPictured, 1u) << "the stain was drawn as shapes, not from its picture";
  EXPECT_EQ(r.pictured, 1u) << "drawn as shapes, not from its picture";
  EXPECT_EQ(r.off, 0) << "pixels off the sky round the quad; worst " << r.worst << " of 255 at (" << r.worstX
                      << ", " << r.worstY << ")";
}

INSTANTIATE_TEST_SUITE_P(TurnedAndShrunk, PictureEdges, ::testing::ValuesIn(test::kPictureEdgesCases),
                         [](const ::testing::TestParamInfo<test::PictureEdgesCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace engine
