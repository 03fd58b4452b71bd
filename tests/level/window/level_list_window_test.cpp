// The level list in a real window with the accelerated renderer: its text runs (the level
// numbers, the title) come from the picture pages beside the sprites, so the panel takes a
// handful of draw calls instead of one or more a run, and looks as its text drawn from
// textures of its own.

#include "tests/level/level_run_fixture.h"
#include "x_display.h"

#include "engine/present/sdl_platform.h"
#include "engine/render/picture_diff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class LevelListWindow : public LevelRunTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.error().empty()) << display_.error();
    if (display_.name().empty()) GTEST_SKIP() << "no X display, and no virtual one could be started";
    setenv("DISPLAY", display_.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!Open({})) GTEST_SKIP() << "no window could be opened on " << display_.name();
    if (!platform_->window().Accelerated()) GTEST_SKIP() << "the display offers no accelerated renderer";
  }
  void TearDown() override {
    platform_.reset();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  bool Open(const engine::CanvasDef& def) {
    platform_.reset();
    engine::WindowDef window;  // 540x960, the phone at half size
    window.vsync = false;
    window.resizable = false;
    // SDL waits, without a limit of its own, for the server to map the window.
    const window_test::Deadline deadline(display_, std::chrono::seconds(20),
                                         "waiting for the window to be mapped");
    platform_ = engine::SdlPlatform::Create(engine_, window, def);
    return platform_ != nullptr;
  }
  // Shows the current frame in the window (as the game's loop does) and reads it back.
  engine::RgbaImage Shown() {
    platform_->EndFrame(engine_);
    engine::RgbaImage frame;
    EXPECT_TRUE(platform_->window().ReadPixels(frame));
    return frame;
  }
  const engine::FrameStats& Stats() const { return platform_->canvas().LastFrameStats(); }

  window_test::XDisplay display_;
  std::unique_ptr<engine::SdlPlatform> platform_;
};

TEST_F(LevelListWindow, ItsTextSharesThePicturesDrawCallsAndLooksAsBefore) {
  EnterScene();
  Frames(8);
  InFrame([] { Gameplay::Instance()->OpenLevels(); });
  Frames(8);
  // The first frame is shapes and textures of their own; the pages fill in the next few.
  Shown();
  EXPECT_EQ(Stats().textPictured, 0u);
  EXPECT_GT(Stats().textApart, 10u);
  const std::size_t runs = Stats().textApart;
  int frames = 1;
  for (; frames < 10 && (frames < 2 || Stats().picturesMade > 0); ++frames) Shown();
  EXPECT_LE(frames, 5) << "the pictures took too many frames to make";
  const engine::RgbaImage fromPages = Shown();
  const engine::FrameStats stats = Stats();
  EXPECT_EQ(stats.picturesMade, 0u);
  EXPECT_EQ(stats.textPictured, runs);
  EXPECT_EQ(stats.textApart, 0u);
  // A run from a texture of its own needs a draw call of its own; from the pages they share.
  EXPECT_LT(stats.batches, runs);
  // One page, split only where sampling changes: quarter-turned pictures are drawn texel for
  // texel like the upright ones (7 calls when they were filtered), the two turned by a few
  // degrees filtered.
  EXPECT_LE(stats.batches, 5u);

  engine::CanvasDef before;
  before.pictures = false;
  if (!Open(before)) GTEST_SKIP() << "no second window could be opened on " << display_.name();
  const engine::RgbaImage asBefore = Shown();
  EXPECT_EQ(Stats().textApart, runs);
  EXPECT_GT(Stats().batches, runs);
  const engine::PictureDiff d = engine::ComparePictures(asBefore, fromPages);
  ASSERT_TRUE(d.comparable);
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 16.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";
  std::printf(
      "level list: %zu draw calls from the pages (%zu text runs), %zu as before; mean %.3f, worst block "
      "%.2f\n",
      stats.batches, runs, Stats().batches, d.meanPerChannel, d.worstBlockMean);
}

}  // namespace
