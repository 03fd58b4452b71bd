#include "render_test_util.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/text_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using test::CanvasFixture;

bool Ink(Rgba8 p) { return p.r > 100; }

class CanvasText : public CanvasFixture {
 protected:
  void SetUp() override { Open(320, 160); }
  test::Mask Render(const std::string& text, TextStyle style = {}) {
    style.size = 64;
    return test::MaskOf(Draw([&](Canvas& c) {
                          c.SetSpace(Space::Pixels);
                          c.DrawText(text, {160, 80}, style);
                        }),
                        Ink);
  }
};

TEST_F(CanvasText, ChineseGlyphsAreNotTheMissingGlyphBox) {
  const test::Mask chinese = Render("关卡");
  // U+0378 is unassigned, so the font draws its missing-glyph shape twice.
  const test::Mask missing = Render("\xCD\xB8\xCD\xB8");
  ASSERT_GT(chinese.Count(), 200);
  EXPECT_GT(chinese.Differences(missing), chinese.Count() / 2);
  // The two characters differ from each other as well.
  const test::Mask guan = Render("关");
  const test::Mask ka = Render("卡");
  EXPECT_GT(guan.Differences(ka), guan.Count() / 3);
}

// Chinese puts no blank between words, so a line may break between any two characters; a word
// joiner (U+2060) between them forbids it, and is itself never drawn.
TEST_F(CanvasText, AWordJoinedByJoinersIsNeverSplitAndTheJoinerDrawsNothing) {
  const std::string joiner = "\xE2\x81\xA0";
  const std::string plain = "游戏用户需使用有效身份证件进行认证";
  const std::string joined = "游戏用户需使用有效身" + joiner + "份" + joiner + "证" + joiner + "件进行认证";
  TextStyle style;
  style.size = 40;
  // Drawn on one line, the joined text is exactly as wide as the plain one.
  EXPECT_EQ(canvas_->MeasureText(joined, style).x, canvas_->MeasureText(plain, style).x);
  // A width at which the plain text breaks inside the word: the fault the joiners are for.
  style.wrapWidth = canvas_->MeasureText("游戏用户需使用有效身份", style).x + 2;
  const std::string plainLines = canvas_->TextLines(plain, style);
  ASSERT_NE(plainLines.find("身份\n证件"), std::string::npos) << plainLines;
  const std::string joinedLines = canvas_->TextLines(joined, style);
  EXPECT_NE(joinedLines.find("身份证件"), std::string::npos) << joinedLines;
  EXPECT_EQ(joinedLines.find(joiner), std::string::npos) << "a joiner reached the font";
}

struct AlignCase {
  const char* name;
  HAlign h;
  VAlign v;
};

class CanvasTextAlign : public CanvasText, public ::testing::WithParamInterface<AlignCase> {};

// The anchor sits at the named edge (or middle) of the text's box.
TEST_P(CanvasTextAlign, AnchorSitsOnTheNamedSide) {
  const AlignCase& a = GetParam();
  TextStyle style;
  style.hAlign = a.h;
  style.vAlign = a.v;
  style.size = 64;
  const Vector2 box = canvas_->MeasureText("Hello", style);
  ASSERT_GT(box.x, 60);
  const test::Mask m = Render("Hello", style);
  int left = 320, right = -1, top = 160, bottom = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Anchor at pixel (160, 80) from the top; ink lies inside the measured box.
  const float fx = a.h == HAlign::Left ? 0 : (a.h == HAlign::Center ? 0.5f : 1);
  const float fy = a.v == VAlign::Top ? 0 : (a.v == VAlign::Middle ? 0.5f : 1);
  const float boxLeft = 160 - box.x * fx, boxTop = 80 - box.y * fy;
  EXPECT_GE(left, boxLeft - 1);
  EXPECT_LE(right, boxLeft + box.x + 1);
  EXPECT_GE(top, boxTop - 1);
  EXPECT_LE(bottom, boxTop + box.y + 1);
  // Ink is close to the anchored side (glyph bearings are a few pixels).
  const float anchored = a.h == HAlign::Left ? left : (a.h == HAlign::Right ? right : (left + right) / 2.0f);
  EXPECT_NEAR(anchored, 160, 8);
}

INSTANTIATE_TEST_SUITE_P(Sides, CanvasTextAlign,
                         ::testing::Values(AlignCase{"LeftTop", HAlign::Left, VAlign::Top},
                                           AlignCase{"CenterMiddle", HAlign::Center, VAlign::Middle},
                                           AlignCase{"RightBottom", HAlign::Right, VAlign::Bottom}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CanvasText, WrapsToTheWidthIncludingChinese) {
  TextStyle style;
  style.size = 20;
  const float oneLine = canvas_->MeasureText("关卡", style).y;
  style.wrapWidth = 100;
  for (const std::string& text : {std::string("the bird pecks seeds on a spinning fruit"),
                                  std::string("小鸟在旋转的水果上啄食种子，吃掉所有好种子"),
                                  std::string("averyveryverylongwordthatcannotfit")}) {
    const Vector2 box = canvas_->MeasureText(text, style);
    EXPECT_LE(box.x, 100.5f) << text;
    EXPECT_GE(box.y, 2.5f * oneLine) << text;
  }
}

TEST_F(CanvasText, TextColourAndOutline) {
  TextStyle style;
  style.color = Color{0, 1, 0, 1};
  style.outlineWidth = 3;
  style.outlineColor = Color{1, 0, 0, 1};
  style.size = 64;
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    c.DrawText("关卡", {160, 80}, style);
  });
  const int green = test::MaskOf(image, [](Rgba8 p) { return p.g > 200 && p.r < 60; }).Count();
  const int red = test::MaskOf(image, [](Rgba8 p) { return p.r > 200 && p.g < 60; }).Count();
  EXPECT_GT(green, 200);
  EXPECT_GT(red, 200);  // the outline rings the glyphs
}

TEST_F(CanvasText, WorldTextScalesWithTheCamera) {
  TextStyle style;
  style.size = 1;  // one world unit tall
  canvas_->BeginFrame();
  canvas_->SetCamera({{0, 0}, 4, 0});  // 20 px per unit on 160 px
  const Vector2 near = canvas_->MeasureText("Hi", style);
  canvas_->SetCamera({{0, 0}, 1, 0});  // 80 px per unit
  const Vector2 far = canvas_->MeasureText("Hi", style);
  canvas_->EndFrame();
  // The same world size whatever the zoom (within a texel of rounding).
  EXPECT_NEAR(near.y, far.y, 0.06f);
  EXPECT_NEAR(near.x, far.x, 0.1f);
}

TEST(CanvasTextFont, MissingFontLogsOnceAndDrawsNothing) {
  LogCapture log;
  auto target = OffscreenTarget::Create(100, 50);
  ASSERT_NE(target, nullptr);
  CanvasDef def;
  def.fontPath = "/nonexistent/font.ttf";
  Canvas canvas(*target, def);
  RgbaImage image;
  for (int frame = 0; frame < 3; ++frame) {
    canvas.BeginFrame();
    canvas.SetSpace(Space::Pixels);
    canvas.DrawText("关卡", {50, 25}, {});
    EXPECT_EQ(canvas.MeasureText("关卡", {}).x, 0);
    canvas.EndFrame();
  }
  ASSERT_TRUE(target->ReadPixels(image));
  EXPECT_EQ(test::MaskOf(image, [](Rgba8 p) { return p.r | p.g | p.b; }).Count(), 0);
  int errors = 0;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error && line.text.find("/nonexistent/font.ttf") != std::string::npos)
      ++errors;
  }
  EXPECT_EQ(errors, 1);
}

TEST(CanvasTextCache, StaysWithinItsBound) {
  auto target = OffscreenTarget::Create(200, 100);
  ASSERT_NE(target, nullptr);
  CanvasDef def;
  def.textCacheEntries = 16;
  Canvas canvas(*target, def);
  for (int frame = 0; frame < 4; ++frame) {
    canvas.BeginFrame();
    canvas.SetSpace(Space::Pixels);
    for (int i = 0; i < 40; ++i) canvas.DrawText(std::to_string(frame * 100 + i), {100, 50}, {});
    canvas.EndFrame();
    EXPECT_LE(canvas.Text().EntryCount(), 16u);
  }
  // The same label again next frame is a hit (count unchanged).
  canvas.BeginFrame();
  canvas.DrawText("399", {0, 0}, {});
  canvas.EndFrame();
  const std::size_t before = canvas.Text().EntryCount();
  canvas.BeginFrame();
  canvas.DrawText("399", {0, 0}, {});
  canvas.EndFrame();
  EXPECT_EQ(canvas.Text().EntryCount(), before);
}

}  // namespace
}  // namespace engine
