// Text runs in the picture pages: drawn from there they look as drawn from a texture of their
// own and, upright, show their texels on pixels; they are made again when the pixel size they cover changes
// and reused otherwise (a new colour is only a tint), a run the frame's budget leaves out is drawn the old
// way, never left out, and runs no longer drawn are forgotten.

#include "render_test_util.h"

#include "engine/render/canvas.h"
#include "engine/render/picture_diff.h"
#include "engine/render/sprite_pictures.h"
#include "engine/render/text_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace engine {
namespace {

struct TextRun {
  const char* name;
  std::string text;
  float size;
  float scale;  // of the canvas transform: pixel sizes that are no whole number
  float outline = 0;
  float wrap = 0;
  HAlign align = HAlign::Center;
  float turn = 0;  // degrees
};

void PrintTo(const TextRun& run, std::ostream* os) { *os << run.name; }

// An off-screen target's pages are no larger than it needs: 1024 texels a side here, so a
// run up to 512 wide shares them.
constexpr int kWidth = 640, kHeight = 240;

CanvasDef Def(bool pictures, long long budget = 1'000'000) {
  CanvasDef def;
  def.pictures = pictures;
  def.pictureBudgetPixels = budget;
  return def;
}

// One frame with the run drawn in the middle of a grey target, in a green that is not white
// (the pages hold it white and the quad tints it).
void Frame(Canvas& canvas, const TextRun& run, Color color = Color(0.3f, 0.9f, 0.4f)) {
  canvas.BeginFrame(Color(0.25f, 0.25f, 0.3f));
  canvas.SetSpace(Space::Pixels);
  canvas.PushTransform(
      Affine2::TRS({kWidth / 2.0f + 0.3f, kHeight / 2.0f + 0.6f}, run.turn, {run.scale, run.scale}));
  TextStyle style;
  style.size = run.size;
  style.color = color;
  style.hAlign = run.align;
  style.vAlign = VAlign::Middle;
  style.wrapWidth = run.wrap;
  style.outlineWidth = run.outline;
  style.outlineColor = Color(0.6f, 0.1f, 0.1f);
  canvas.DrawText(run.text, {0, 0}, style);
  canvas.PopTransform();
  canvas.EndFrame();
}

RgbaImage Shown(OffscreenTarget& target) {
  RgbaImage image;
  EXPECT_TRUE(target.ReadPixels(image));
  return image;
}

// The same run at the whole pixel size it is rasterised at, drawn at a scale of 1: what a run
// drawn texel on pixel must look like.
TextRun AtItsPixelSize(const TextRun& run) {
  const int px = static_cast<int>(std::lround(run.size * run.scale));
  const float unitsPerTexel = run.size / static_cast<float>(px);
  TextRun whole = run;
  whole.size = static_cast<float>(px);
  whole.scale = 1;
  whole.wrap = run.wrap > 0 ? std::round(run.wrap / unitsPerTexel) : 0;
  whole.outline = run.outline > 0 ? std::max(1.0f, std::round(run.outline / unitsPerTexel)) : 0;
  return whole;
}

int Ink(const RgbaImage& image) {
  return test::MaskOf(image, [](Rgba8 p) { return p.g > 150 && p.r < 150; }).Count();
}

class TextFromPages : public ::testing::TestWithParam<TextRun> {};

// Within the tolerances the level frame from pictures is held to (mean per channel and worst
// 16x16 block, out of 255) of the run drawn from its own texture; and upright, texel on pixel.
TEST_P(TextFromPages, LooksAsFromATextureOfItsOwnAndUprightTexelOnPixel) {
  const TextRun& run = GetParam();
  auto oldTarget = OffscreenTarget::Create(kWidth, kHeight);
  auto newTarget = OffscreenTarget::Create(kWidth, kHeight);
  auto wholeTarget = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(oldTarget && newTarget && wholeTarget);
  Canvas old(*oldTarget, Def(false));
  Canvas pages(*newTarget, Def(true));
  Canvas whole(*wholeTarget, Def(false));
  Frame(old, run);
  Frame(pages, run);
  EXPECT_EQ(old.LastFrameStats().textApart, 1u);
  const bool upright = run.turn == 0;
  // SDL's software renderer only takes upright quads from the pages.
  EXPECT_EQ(pages.LastFrameStats().textPictured, upright ? 1u : 0u);
  EXPECT_EQ(pages.LastFrameStats().textApart, upright ? 0u : 1u);
  const RgbaImage a = Shown(*oldTarget), b = Shown(*newTarget);
  const PictureDiff d = ComparePictures(a, b);
  ASSERT_TRUE(d.comparable);
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 12.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";
  // Something was drawn: the ink is there, not a blank frame matching a blank frame.
  EXPECT_GT(Ink(b), 100);
  EXPECT_NEAR(Ink(b), Ink(a), Ink(a) / 10);
  if (!upright) return;
  // The pixel size is a whole number, so a texel covers a little more or less than a pixel;
  // the quad from its own texture is stretched by that and loses or doubles a column or a
  // row here and there (a stroke of a Chinese character), the one from the pages is not: it
  // shows exactly the run rasterised at its pixel size.
  Frame(whole, AtItsPixelSize(run));
  const PictureDiff exact = ComparePictures(Shown(*wholeTarget), b);
  EXPECT_EQ(exact.meanPerChannel, 0) << "worst block " << exact.worstBlockMean << " at (" << exact.worstBlockX
                                     << ", " << exact.worstBlockY << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TextFromPages,
    ::testing::Values(TextRun{"Latin", "Level 12", 40, 1},
                      TextRun{"ScaledToAFractionOfAPixel", "Level 12 of 60", 37, 1.137f, 0, 0, HAlign::Left},
                      TextRun{"Chinese", "关卡 第十二关", 44, 0.93f, 0, 0, HAlign::Right},
                      TextRun{"Outlined", "Score 4,210", 42, 1.05f, 3},
                      TextRun{"Wrapped", "A longer line of text that has to wrap onto the next line", 28, 1,
                              0, 300},
                      TextRun{"HalfAPixelOff", "Level 12", 41, 0.5f},
                      TextRun{"Turned", "Level 12", 40, 1, 0, 0, HAlign::Center, 20}),
    [](const ::testing::TestParamInfo<TextRun>& p) { return p.param.name; });

TEST(TextPictures, MadeAgainWhenItsPixelSizeChangesAndReusedOtherwise) {
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  auto oldTarget = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(target && oldTarget);
  Canvas canvas(*target, Def(true));
  Canvas old(*oldTarget, Def(false));
  ASSERT_NE(canvas.Pictures(), nullptr);
  TextRun run{"", "Level 12", 40, 1};
  Frame(canvas, run);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 1u);
  EXPECT_EQ(canvas.LastFrameStats().textPictured, 1u);
  Frame(canvas, run);
  Frame(canvas, run, Color(0.9f, 0.8f, 0.1f));  // another colour is a tint of the same run
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 0u);
  EXPECT_EQ(canvas.LastFrameStats().textPictured, 1u);
  EXPECT_EQ(canvas.Pictures()->TextCount(), 1u);
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 1u);

  // Half as large again on the target (a larger window): made again at the new size, and
  // as sharp there as a run rasterised at that size from the start.
  run.scale = 1.5f;
  Frame(canvas, run);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 1u);
  EXPECT_EQ(canvas.Pictures()->TextCount(), 2u);
  Frame(old, run);
  const PictureDiff d = ComparePictures(Shown(*oldTarget), Shown(*target));
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 12.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";

  // Back at the first size: the first run is still there.
  run.scale = 1;
  Frame(canvas, run);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 0u);
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 2u);
}

TEST(TextPictures, ARunTheBudgetLeavesOutIsDrawnFromItsOwnTextureNeverLeftOut) {
  auto oldTarget = OffscreenTarget::Create(kWidth, kHeight);
  auto starvedTarget = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(oldTarget && starvedTarget);
  Canvas old(*oldTarget, Def(false));
  Canvas starved(*starvedTarget, Def(true, 0));
  const TextRun run{"", "Level 12", 40, 1.137f, 2};
  Frame(old, run);
  Frame(starved, run);
  EXPECT_EQ(starved.LastFrameStats().textPictured, 0u);
  EXPECT_EQ(starved.LastFrameStats().textApart, 1u);
  EXPECT_EQ(starved.Pictures()->TextCount(), 0u);
  EXPECT_EQ(Shown(*oldTarget).pixels, Shown(*starvedTarget).pixels);
}

// A run's texels are guessed (an em square a character) to take them from the frame's budget
// and charged as they turn out once rasterised: a run of narrow letters gives most back, so the
// next run is made in the same frame; one of wide characters (taller lines than an em) takes
// more, so the next waits a frame. Budget: the first run's guess exactly (left 0 without the
// charge), and one texel more (left 1).
struct BudgetCase {
  const char* name;
  const char* first;
  int characters;
  long long extra;
  std::size_t apartInTheFirstFrame;
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class TextBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(TextBudget, ARunIsChargedTheTexelsItTurnsOutToTake) {
  const BudgetCase& c = GetParam();
  constexpr int kPx = 40;
  const long long guess = static_cast<long long>(kPx + 2) * (kPx + 2) * c.characters;
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target, Def(true, guess + c.extra));
  const auto frame = [&] {
    canvas.BeginFrame(Color(0.25f, 0.25f, 0.3f));
    canvas.SetSpace(Space::Pixels);
    TextStyle style;
    style.size = kPx;
    canvas.DrawText(c.first, {kWidth / 2.0f, 60}, style);
    canvas.DrawText("Level 12", {kWidth / 2.0f, 160}, style);
    canvas.EndFrame();
  };
  frame();
  EXPECT_EQ(canvas.LastFrameStats().textApart, c.apartInTheFirstFrame);
  EXPECT_EQ(canvas.LastFrameStats().textPictured, 2u - c.apartInTheFirstFrame);
  frame();
  EXPECT_EQ(canvas.LastFrameStats().textApart, 0u);
  EXPECT_EQ(canvas.LastFrameStats().textPictured, 2u);
}

INSTANTIATE_TEST_SUITE_P(Runs, TextBudget,
                         ::testing::Values(BudgetCase{"NarrowLettersGiveBack", "iiiiiiiiii", 10, 0, 0},
                                           BudgetCase{"WideCharactersTakeMore", "漢字漢字漢字", 6, 1, 1}),
                         [](const ::testing::TestParamInfo<BudgetCase>& run) {
                           return std::string(run.param.name);
                         });

// A window's first frame makes no picture: its text comes from textures of their own, which go
// once the runs are in the pages (they would only hold memory).
TEST(TextPictures, ItsOwnTextureGoesOnceTheRunIsInThePages) {
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_NE(target, nullptr);
  CanvasDef def = Def(true);
  def.firstFrameAsShapes = true;
  Canvas canvas(*target, def);
  const TextRun run{"", "Level 12", 40, 1, 2};
  Frame(canvas, run);
  EXPECT_EQ(canvas.LastFrameStats().textApart, 1u);
  EXPECT_EQ(canvas.Text().EntryCount(), 1u);
  const RgbaImage first = Shown(*target);
  Frame(canvas, run);
  EXPECT_EQ(canvas.LastFrameStats().textPictured, 1u);
  EXPECT_EQ(canvas.Text().EntryCount(), 0u);
  EXPECT_EQ(canvas.Text().Bytes(), 0u);
  EXPECT_EQ(Shown(*target).pixels, first.pixels);
}

TEST(TextPictures, ARunNoLongerDrawnIsForgotten) {
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target, Def(true));
  Frame(canvas, {"", "Level 12", 40, 1});
  ASSERT_EQ(canvas.Pictures()->TextCount(), 1u);
  const int keep = canvas.Pictures()->limits().keepFrames;
  for (int i = 0; i < keep + 120; ++i) {
    canvas.BeginFrame();
    canvas.EndFrame();
  }
  EXPECT_EQ(canvas.Pictures()->TextCount(), 0u);
}

}  // namespace
}  // namespace engine
