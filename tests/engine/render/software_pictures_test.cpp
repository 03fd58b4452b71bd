// Pictures on SDL's own software renderer (every off-screen target): turned, stretched,
// mirrored and clipped ones are drawn from their pictures (by our own rasteriser), and look
// as the shapes they stand for, held to the measure of the level frame (mean difference per
// channel and the worst 16x16 block, out of 255). And textured triangles left to SDL there
// (text, a window without GL) are sent so that its texel arithmetic cannot overflow (it
// read outside the texture: a crash) and its copies of rectangles show what they map.

#include "render_test_util.h"

#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/picture_diff.h"
#include "engine/render/sprite_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kSide = 1280;

// A side x side texture in quarters: red, green (top), blue, white (bottom). Null if SDL
// could not make it.
SDL_Texture* QuarteredTexture(SDL_Renderer* renderer, int side) {
  std::vector<Uint32> texels(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool right = x >= side / 2, bottom = y >= side / 2;
      texels[static_cast<std::size_t>(y) * side + x] =
          bottom ? (right ? 0xFFFFFFFFu : 0xFF0000FFu) : (right ? 0xFF00FF00u : 0xFFFF0000u);
    }
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, texels.data(), side * 4) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

// The list drawn by SDL over black on the target, read back: false if any step failed.
bool DrawnOverBlack(DrawList& list, OffscreenTarget& target, RgbaImage& image) {
  SDL_Renderer* renderer = target.Renderer();
  list.Build();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const int failed = list.Submit(renderer);
  SDL_RenderFlush(renderer);
  return target.ReadPixels(image) && failed == 0;
}

// A drawing with hard and soft edges, thin lines and colours on a transparent box.
void DrawBadge(Canvas& canvas, const SpriteArgs& a) {
  const float r = a.half.x;
  canvas.FillCircle({0, 0}, r * 0.95f, Tinted(Color(1.0f, 0.85f, 0.3f), a.tint),
                    Tinted(Color(0.8f, 0.35f, 0.1f), a.tint));
  canvas.FillRing({0, 0}, r * 0.7f, r * 0.78f, Tinted(Color(0.2f, 0.2f, 0.5f), a.tint));
  canvas.FillRect({-r * 0.5f, -r * 0.1f, r, r * 0.2f}, Tinted(Color::white(), a.tint));
  const std::array<Vector2, 3> arrow{{{r * 0.1f, r * 0.3f}, {r * 0.6f, r * 0.55f}, {r * 0.15f, r * 0.6f}}};
  canvas.FillPolygon(arrow, Tinted(Color(0.1f, 0.6f, 0.2f), a.tint));
  canvas.StrokeLine({-r * 0.8f, -r * 0.6f}, {r * 0.2f, -r * 0.85f},
                    {r * 0.02f, -1, Tinted(Color(0.3f, 0.0f, 0.3f), a.tint)});
  canvas.FillRect({-r, r * 0.9f, r * 0.3f, r * 0.1f}, Tinted(Color(0.0f, 0.5f, 0.9f), a.tint));  // a corner
}

struct Case {
  const char* name;
  Affine2 place;  // in pixels, y up, around the target's middle
  bool clip;      // to a box over part of it
  bool anySize;   // drawn from a picture of another stretch
};

class SoftwarePictures : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { SpriteLibrary::Register("test.badge", DrawBadge); }
  void TearDown() override { SpriteLibrary::Clear(); }

  static RgbaImage Draw(const Case& c, bool pictures, FrameStats& stats) {
    auto target = OffscreenTarget::Create(kSide, kSide);
    EXPECT_NE(target, nullptr);
    RgbaImage out;
    if (!target) return out;
    CanvasDef def;
    def.pictures = pictures;
    def.pictureBudgetPixels = 10'000'000;
    Canvas canvas(*target, def);
    canvas.BeginFrame(Color(0.35f, 0.45f, 0.55f));
    canvas.SetSpace(Space::Pixels);
    if (c.clip) canvas.PushClipRect({kSide * 0.3f, kSide * 0.2f, kSide * 0.45f, kSide * 0.5f});
    canvas.PushTransform(Affine2::Translate({kSide * 0.5f, kSide * 0.5f}) * c.place);
    canvas.DrawSprite("test.badge", {{450, 450}, Color::white(), 0}, c.anySize);
    canvas.PopTransform();
    if (c.clip) canvas.PopClipRect();
    canvas.EndFrame();
    stats = canvas.LastFrameStats();
    EXPECT_TRUE(target->ReadPixels(out));
    return out;
  }
};

TEST_P(SoftwarePictures, ADrawingFromItsPictureLooksAsItsShapes) {
  const Case& c = GetParam();
  FrameStats shapesStats, stats;
  const RgbaImage shapes = Draw(c, false, shapesStats);
  const RgbaImage pictured = Draw(c, true, stats);
  EXPECT_EQ(stats.pictured, 1u) << "drawn as shapes, not from its picture";
  EXPECT_EQ(stats.failedCalls, 0);
  const PictureDiff d = ComparePictures(shapes, pictured);
  ASSERT_TRUE(d.comparable);
  EXPECT_LE(d.meanPerChannel, 3.0);
  EXPECT_LE(d.worstBlockMean, 12.0) << "at (" << d.worstBlockX << ", " << d.worstBlockY << ")";
}

INSTANTIATE_TEST_SUITE_P(
    TurnedStretchedClipped, SoftwarePictures,
    ::testing::Values(Case{"Turned", Affine2::Rotate(30), false, false},
                      Case{"TurnedAndShrunkFromAnotherStretch", Affine2::TRS({}, 200, {0.83f, 0.83f}), false,
                           true},
                      Case{"StretchedUpright", Affine2::Scale({1.17f, 1.17f}), false, true},
                      Case{"Squashed", Affine2::Scale({1.25f, 0.8f}), false, false},
                      Case{"Mirrored", Affine2::Scale({-1, 1}), false, false},
                      // Exact quarter turns: corners on an upright rectangle, texels not.
                      Case{"QuarterTurn", Affine2{0, 1, -1, 0, 0, 0}, false, false},
                      Case{"HalfTurn", Affine2{-1, 0, 0, -1, 0, 0}, false, false},
                      Case{"ThreeQuarterTurn", Affine2{0, -1, 1, 0, 0, 0}, false, false},
                      Case{"ClippedUpright", Affine2::Identity(), true, false},
                      Case{"ClippedAndTurned", Affine2::Rotate(-25), true, false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The renderer copies two triangles on an upright rectangle, diagonal from top-left to
// bottom-right, from their corner texels: a quarter turn would come out mirrored. Such a
// pair (here by hand, as a clip can leave one) is drawn as two triangles that show it turned.
TEST(SoftwareTriangles, AQuarterTurnOnAnUprightRectangleIsNotCopiedMirrored) {
  auto target = OffscreenTarget::Create(64, 64);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = target->Renderer();
  constexpr int kTex = 32;
  SDL_Texture* texture = QuarteredTexture(renderer, kTex);
  ASSERT_NE(texture, nullptr);
  DrawList list;
  list.Begin(0, 0, texture, true, DrawList::kNearest);
  const std::size_t mark = list.IndexMark();
  // Turned a quarter: the target's top-left corner shows the texture's bottom-left.
  const SDL_Color white{255, 255, 255, 255};
  const int tl = list.AddVertex({{16, 16}, white, {0, 1}});
  const int tr = list.AddVertex({{48, 16}, white, {0, 0}});
  const int br = list.AddVertex({{48, 48}, white, {1, 0}});
  const int bl = list.AddVertex({{16, 48}, white, {1, 1}});
  list.AddTriangle(tl, tr, br);
  list.AddTriangle(tl, br, bl);
  list.FitSoftwareTexelsSince(mark, kTex, kTex, false);
  RgbaImage image;
  const bool drawn = DrawnOverBlack(list, *target, image);
  SDL_DestroyTexture(texture);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(image.At(20, 20), (Rgba8{0, 0, 255, 255}));      // blue, the texture's bottom-left
  EXPECT_EQ(image.At(44, 20), (Rgba8{255, 0, 0, 255}));      // red, its top-left (a mirror: white)
  EXPECT_EQ(image.At(44, 44), (Rgba8{0, 255, 0, 255}));      // green, its top-right
  EXPECT_EQ(image.At(20, 44), (Rgba8{255, 255, 255, 255}));  // white, its bottom-right
}

// A turned quad sampling far into a large texture is drawn by SDL without its texel
// arithmetic overflowing (it read outside the texture: a crash), each quarter where it
// belongs.
TEST(SoftwareTriangles, ALargeTurnedQuadIsDrawnWithoutReadingOutsideItsTexture) {
  auto target = OffscreenTarget::Create(kSide, kSide);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = target->Renderer();
  constexpr int kTex = 1024;
  SDL_Texture* texture = QuarteredTexture(renderer, kTex);
  ASSERT_NE(texture, nullptr);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // 900 pixels a side, turned 30 degrees about the middle of the target.
  const Affine2 place = Affine2::Translate({kSide * 0.5f, kSide * 0.5f}) * Affine2::Rotate(30);
  const auto at = [&](float u, float v) {
    const Vector2 p = place.Apply({(u - 0.5f) * 900, (v - 0.5f) * 900});
    return SDL_FPoint{p.x, p.y};
  };
  const SDL_Color white{255, 255, 255, 255};
  DrawList list;
  list.Begin(0, 0, texture, true);
  const std::size_t mark = list.IndexMark();
  const int a = list.AddVertex({at(0, 0), white, {0, 0}});
  const int b = list.AddVertex({at(1, 0), white, {1, 0}});
  const int c = list.AddVertex({at(1, 1), white, {1, 1}});
  const int d = list.AddVertex({at(0, 1), white, {0, 1}});
  list.AddTriangle(a, b, c);
  list.AddTriangle(a, c, d);
  list.FitSoftwareTexelsSince(mark, kTex, kTex, false);
  EXPECT_GT(list.TriangleCount(), 2u) << "not cut into pieces";
  RgbaImage image;
  const bool drawn = DrawnOverBlack(list, *target, image);
  SDL_DestroyTexture(texture);
  ASSERT_TRUE(drawn);
  const auto pixel = [&](float u, float v) {
    const SDL_FPoint p = at(u, v);
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_EQ(pixel(0.25f, 0.25f), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(pixel(0.75f, 0.25f), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(pixel(0.25f, 0.75f), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(pixel(0.75f, 0.75f), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(pixel(1.1f, 0.5f), (Rgba8{0, 0, 0, 255}));  // outside it: untouched
}

}  // namespace
}  // namespace engine
