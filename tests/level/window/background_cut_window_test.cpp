// A background picture over the whole window with a large picture on it whose middle is opaque:
// the background is sent without that middle (it would only be painted over), and the window
// shows the same frame as the two drawn as shapes.

#include "x_display.h"

#include "engine/render/canvas.h"
#include "engine/render/picture_diff.h"
#include "engine/render/sprite_library.h"
#include "engine/render/window_target.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

class BackgroundCutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.error().empty()) << display_.error();
    if (display_.name().empty()) GTEST_SKIP() << "no X display, and no virtual one could be started";
    setenv("DISPLAY", display_.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowDef def;  // 540x960
    def.vsync = false;
    def.resizable = false;
    {
      // SDL waits, without a limit of its own, for the server to map the window.
      const window_test::Deadline deadline(display_, std::chrono::seconds(20),
                                           "waiting for the window to be mapped");
      window_ = WindowTarget::Create(def);
    }
    if (!window_) GTEST_SKIP() << "no window could be opened on " << display_.name();
    if (!window_->Accelerated()) GTEST_SKIP() << "the display offers no accelerated renderer";
    SpriteLibrary::Register("test.backdrop", [](Canvas& canvas, const SpriteArgs& a) {
      canvas.FillRectGradient({-a.half.x, -a.half.y, 2 * a.half.x, 2 * a.half.y}, Color(0.9f, 0.7f, 0.3f),
                              Color(0.9f, 0.7f, 0.3f), Color(0.6f, 0.3f, 0.2f), Color(0.6f, 0.3f, 0.2f));
    });
    // A disc with a ring of another colour: transparent corners, an opaque middle.
    SpriteLibrary::Register("test.plate", [](Canvas& canvas, const SpriteArgs& a) {
      canvas.FillCircle({0, 0}, a.half.x, Color(0.2f, 0.6f, 0.3f));
      canvas.FillCircle({0, 0}, a.half.x * 0.6f, Color(0.95f, 0.85f, 0.2f));
    });
  }
  void TearDown() override {
    SpriteLibrary::Clear();
    window_.reset();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }

  RgbaImage Frame(Canvas& canvas) {
    const float w = static_cast<float>(window_->Width()), h = static_cast<float>(window_->Height());
    canvas.BeginFrame(Color::black());
    canvas.SetSpace(Space::Pixels);
    canvas.PushTransform(Affine2::TRS({w / 2, h / 2}, 0, {1, 1}));
    canvas.DrawSprite("test.backdrop", {{w / 2, h / 2}, Color::white(), 0});
    canvas.PopTransform();
    canvas.PushTransform(Affine2::TRS({w / 2, h / 2}, 0, {1, 1}));
    canvas.DrawSprite("test.plate", {{160, 160}, Color::white(), 0});
    canvas.PopTransform();
    canvas.EndFrame();
    RgbaImage image;
    EXPECT_TRUE(window_->ReadPixels(image));
    window_->Present();
    return image;
  }

  window_test::XDisplay display_;
  std::unique_ptr<WindowTarget> window_;
};

TEST_F(BackgroundCutWindow, TheBackgroundLeavesOutThePlatesMiddleAndTheFrameLooksTheSame) {
  const double screen = static_cast<double>(window_->Width()) * window_->Height();
  RgbaImage pictured;
  double filled = 0;
  {
    Canvas canvas(*window_);
    for (int i = 0; i < 4; ++i) pictured = Frame(canvas);
    ASSERT_EQ(canvas.LastFrameStats().pictured, 2u);
    filled = canvas.LastFrameStats().filledPixels;
  }
  // The plate's quad is 322 texels a side; its middle is the disc's inscribed square, about
  // 226 a side, which the background no longer fills.
  EXPECT_LT(filled, screen + 322.0 * 322.0 - 200.0 * 200.0);
  EXPECT_GT(filled, screen + 322.0 * 322.0 - 240.0 * 240.0);
  CanvasDef shapesDef;
  shapesDef.pictures = false;
  Canvas shapes(*window_, shapesDef);
  const RgbaImage drawn = Frame(shapes);
  const PictureDiff d = ComparePictures(drawn, pictured);
  ASSERT_TRUE(d.comparable);
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 16.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";
  std::printf("background cut under a plate against shapes: mean %.3f, worst block %.2f\n", d.meanPerChannel,
              d.worstBlockMean);
}

}  // namespace
}  // namespace engine
