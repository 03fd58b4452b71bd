// On the GL window, turned and shrunk pictures are filtered by the GPU from their pages: nothing
// beside a picture on its page may show round its quad (the scene: picture_edges_scene.h).

#include "tests/engine/render/picture_edges_scene.h"
#include "x_display.h"

#include "engine/render/canvas.h"
#include "engine/render/sprite_library.h"
#include "engine/render/window_target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Draws each turned or shrunk picture case into a real 512 by 512 X11 window and counts the pixels
// round the quad that differ from the sky. The display is made with the fixture, before the body
// points SDL at it, and outlives the window and canvas, which are locals of the body. Without a
// display, window or accelerated renderer the case skips.
class PictureEdgesWindow : public ::testing::TestWithParam<engine::test::PictureEdgesCase> {
 protected:
  void TearDown() override {
    engine::SpriteLibrary::Clear();
    // The body switches SDL to x11; later tests in this process get the dummy driver, even after a
    // skip.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  window_test::XDisplay display_;
};

TEST_P(PictureEdgesWindow, NothingBesideAPictureOnItsPageShowsRoundItsQuad) {
  if (display_.name().empty()) GTEST_SKIP() << "no X display, and no virtual one could be started";
  // A virtual server picks its own number, so SDL must be told which display to open.
  setenv("DISPLAY", display_.name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  constexpr int kSide = 512;
  engine::WindowDef def;
  def.width = def.height = kSide;
  def.vsync = false;
  def.resizable = false;
  auto window = engine::WindowTarget::Create(def);
  if (!window) GTEST_SKIP() << "no window could be opened on " << display_.name();
  if (!window->Accelerated()) GTEST_SKIP() << "the display offers no accelerated renderer";
  if (window->Width() != kSide || window->Height() != kSide)
    GTEST_SKIP() << "the window is not the size asked";
  engine::CanvasDef canvasDef;
  canvasDef.pictureBudgetPixels = 10'000'000;
  engine::Canvas canvas(*window, canvasDef);
  const engine::test::PictureEdgesResult r =
      engine::test::DrawPictureEdges(canvas, *window, kSide, GetParam());
  // The counts below mean nothing if the pixels could not be read back.
  ASSERT_TRUE(r.read);
  // Shapes use no page, so without these two checks a clean edge would prove nothing.
  EXPECT_EQ(r.stainPictured, 1u) << "the stain was drawn as shapes, not from its picture";
  EXPECT_EQ(r.pictured, 1u) << "drawn as shapes, not from its picture";
  EXPECT_EQ(r.off, 0) << "pixels off the sky round the quad; worst " << r.worst << " of 255 at (" << r.worstX
                      << ", " << r.worstY << ")";
}

INSTANTIATE_TEST_SUITE_P(TurnedAndShrunk, PictureEdgesWindow,
                         ::testing::ValuesIn(engine::test::kPictureEdgesCases),
                         [](const ::testing::TestParamInfo<engine::test::PictureEdgesCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
