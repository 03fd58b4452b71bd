// A fire run won in a real window with the accelerated renderer: the bird's trail ghosts
// show the bird, never a dark box where the win explosion goes off.

#include "tests/level/level_run_fixture.h"
#include "x_display.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/render_texture.h"
#include "engine/present/picture_renderer.h"
#include "engine/present/sdl_platform.h"
#include "engine/render/picture_diff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A real window makes the X and GL libraries keep memory to the end of the process.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using ST = Seed::SeedType;

class FireRunWindow : public LevelRunTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.error().empty()) << display_.error();
    if (display_.name().empty()) GTEST_SKIP() << "no X display, and no virtual one could be started";
    setenv("DISPLAY", display_.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    engine::WindowDef window;
    window.vsync = false;
    window.resizable = false;
    {
      // SDL waits, without a limit of its own, for the server to map the window.
      const window_test::Deadline deadline(display_, std::chrono::seconds(20),
                                           "waiting for the window to be mapped");
      platform_ = engine::SdlPlatform::Create(engine_, window, {});
    }
    if (!platform_) GTEST_SKIP() << "no window could be opened on " << display_.name();
    if (!platform_->window().Accelerated()) GTEST_SKIP() << "the display offers no accelerated renderer";
  }
  void TearDown() override {
    platform_.reset();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }

  // Shows the current frame in the window (as the game's loop does) and reads it back.
  engine::RgbaImage Shown() {
    platform_->EndFrame(engine_);
    engine::RgbaImage frame;
    EXPECT_TRUE(platform_->window().ReadPixels(frame));
    return frame;
  }

  // Mean difference per channel between two frames over a small patch (window pixels,
  // top row 0); patches off the window count as equal.
  static float PatchDifference(const engine::RgbaImage& a, const engine::RgbaImage& b, engine::Vector2 at) {
    constexpr int kHalf = 3;
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(at.y) - kHalf; y <= static_cast<int>(at.y) + kHalf; ++y) {
      for (int x = static_cast<int>(at.x) - kHalf; x <= static_cast<int>(at.x) + kHalf; ++x) {
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
        const engine::Rgba8 p = a.At(x, y), q = b.At(x, y);
        sum += static_cast<float>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0f;
        ++n;
      }
    }
    return n > 0 ? sum / static_cast<float>(n) : 0;
  }

  window_test::XDisplay display_;
  engine::PictureRenderer pictures_{engine_};
  std::unique_ptr<engine::SdlPlatform> platform_;
};

// A ghost shows the bird as it was, on nothing: the corners of its picture, where the
// bird does not reach, must leave the scene under them as it is. A picture drawn as a
// box (black, or any ground of its own) changes them.
TEST_F(FireRunWindow, TheTrailGhostsShowTheBirdAndNoBoxAroundIt) {
  TestRingConfig config;
  config.seeds = {{ST::Fire, {0, 0}}};
  for (int i = 0; i < Gameplay::fireAmount; ++i)
    config.seeds.push_back({ST::Good, {0.01f * static_cast<float>(i + 1), 0}});
  StartLevel(config);
  Peck();  // the fire run starts and eats every seed left: a win

  const engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  std::vector<engine::ParticleSystem*> ghosts;
  for (const auto& ghost : Hen::Instance()->trailParticles) ghosts.push_back(ghost.get());
  int ghostsSeen = 0, birdShown = 0;
  float worst = 0;
  // Through the run and into the win, while the ghosts live.
  for (int frame = 0; frame < 12; ++frame) {
    engine_.Step();
    const engine::RgbaImage with = Shown();
    for (engine::ParticleSystem* ghost : ghosts) ghost->SetEnabled(false);
    const engine::RgbaImage without = Shown();
    for (engine::ParticleSystem* ghost : ghosts) ghost->SetEnabled(true);
    ASSERT_FALSE(with.Empty());
    const float scale = static_cast<float>(with.height) / static_cast<float>(engine_.screenHeight());
    auto toPixel = [&](engine::Vector3 world) {
      const engine::Vector3 at = main->WorldToScreenPoint(world);
      return engine::Vector2{at.x * scale, static_cast<float>(with.height) - at.y * scale};
    };
    for (engine::ParticleSystem* ghost : ghosts) {
      const engine::RenderTexture* picture = engine::RenderTexture::Find(ghost->texture);
      if (picture == nullptr || !picture->rendered()) continue;
      // The picture holds the bird in its middle, on nothing.
      const engine::RgbaImage& image = picture->image();
      birdShown += image.At(image.width / 2, image.height / 2).a > 200 && image.At(0, 0).a == 0 ? 1 : 0;
      for (const auto& p : ghost->particles()) {
        ++ghostsSeen;
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        const float half = 0.5f * p.size * (1 + (ghost->endSizeFactor - 1) * t);
        // Just inside each corner of the ghost's square.
        const float in = half * 0.9f;
        for (const engine::Vector3 corner : {engine::Vector3{-in, -in, 0}, engine::Vector3{in, -in, 0},
                                             engine::Vector3{-in, in, 0}, engine::Vector3{in, in, 0}}) {
          worst = std::max(worst, PatchDifference(with, without, toPixel(p.position + corner)));
        }
      }
    }
  }
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 0) << "the fire run should have won the level";
  EXPECT_GT(ghostsSeen, 0) << "no trail ghost was on screen to look at";
  EXPECT_GT(birdShown, 0) << "the trail pictures never held the bird";
  EXPECT_LT(worst, 4.0f) << "a ghost's corners changed the scene by " << worst << " per channel";
}

// The GL window draws a level frame from pictures as it draws it from shapes, within the
// measure the README screenshots are held to (mean per channel and worst 16x16 block, of
// 255); once made, a frame makes no picture again.
TEST_F(FireRunWindow, ALevelFrameFromPicturesLooksAsItsShapes) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Bad, {2, 2}}, {ST::Good, {4, 3}}, {ST::Good, {6, 3}}};
  StartLevel(config);
  Frames(4);
  // The window's first frame is shapes; its pictures are made within a budget a frame.
  Shown();
  EXPECT_EQ(platform_->canvas().LastFrameStats().pictured, 0u);
  int frames = 1;
  for (; frames < 10 && (frames < 2 || platform_->canvas().LastFrameStats().picturesMade > 0); ++frames)
    Shown();
  EXPECT_LE(frames, 5) << "the pictures took too many frames to make";
  const engine::RgbaImage pictured = Shown();
  const engine::FrameStats stats = platform_->canvas().LastFrameStats();
  EXPECT_GT(stats.pictured, 5u);
  EXPECT_EQ(stats.picturesMade, 0u);
  platform_.reset();
  engine::WindowDef window;
  window.vsync = false;
  window.resizable = false;
  engine::CanvasDef shapesDef;
  shapesDef.pictures = false;
  {
    const window_test::Deadline deadline(display_, std::chrono::seconds(20),
                                         "waiting for the window to be mapped");
    platform_ = engine::SdlPlatform::Create(engine_, window, shapesDef);
  }
  if (!platform_) GTEST_SKIP() << "no second window could be opened on " << display_.name();
  const engine::RgbaImage shapes = Shown();
  EXPECT_EQ(platform_->canvas().LastFrameStats().pictured, 0u);
  const engine::PictureDiff d = engine::ComparePictures(shapes, pictured);
  ASSERT_TRUE(d.comparable);
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 16.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";
  std::printf("window frame from pictures against shapes: mean %.3f, worst block %.2f\n", d.meanPerChannel,
              d.worstBlockMean);
}

}  // namespace
