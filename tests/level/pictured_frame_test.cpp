// The level scene drawn from pictures looks as it does drawn as shapes: the same frame
// both ways, held to the measure the README screenshots are held to (mean absolute
// difference per channel and the worst 16x16 block, out of 255), and really drawn from
// pictures, twice, the second time without making any.

#include "level_run_fixture.h"

#include "engine/present/scene_renderer.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/picture_diff.h"

#include <gtest/gtest.h>

namespace {

using ST = Seed::SeedType;

class PicturedFrame : public LevelRunTest {
 protected:
  engine::RgbaImage Draw(bool pictures, engine::FrameStats* stats = nullptr, int times = 1) {
    constexpr int kWidth = 540, kHeight = 960;
    auto target = engine::OffscreenTarget::Create(kWidth, kHeight);
    EXPECT_NE(target, nullptr);
    engine::RgbaImage out;
    if (!target) return out;
    engine_.SetScreenSize(kWidth, kHeight);
    engine::CanvasDef def;
    def.pictures = pictures;
    engine::Canvas canvas(*target, def);
    engine::SceneRenderer renderer(canvas);
    for (int i = 0; i < times; ++i) renderer.Render(engine_);
    if (stats) *stats = canvas.LastFrameStats();
    EXPECT_TRUE(target->ReadPixels(out));
    return out;
  }
};

TEST_F(PicturedFrame, ALevelFrameFromPicturesMatchesTheShapes) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Bad, {2, 2}}, {ST::Good, {4, 3}}, {ST::Good, {6, 3}}};
  StartLevel(config);
  Frames(4);
  const engine::RgbaImage shapes = Draw(false);
  engine::FrameStats stats;
  const engine::RgbaImage pictured = Draw(true, &stats, 2);
  EXPECT_GT(stats.pictured, 5u);
  EXPECT_EQ(stats.picturesMade, 0u) << "the second frame made its pictures again";
  const engine::PictureDiff d = engine::ComparePictures(shapes, pictured);
  ASSERT_TRUE(d.comparable);
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 12.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";
}

}  // namespace
