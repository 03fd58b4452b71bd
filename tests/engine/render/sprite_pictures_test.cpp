// Pictures of sprites: packed into pages without overlapping, made again only when the
// stretch they are shown at moves past the tolerance, and never missing from a frame: a
// sprite whose picture the frame's budget leaves out is drawn as shapes.

#include "engine/render/sprite_pictures.h"

#include "render_test_util.h"

#include "engine/render/canvas.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace engine {
namespace {

TEST(PictureAtlas, PacksWithoutOverlapAndGivesLargeOnesAPageOfTheirOwn) {
  auto target = OffscreenTarget::Create(8, 8);
  ASSERT_NE(target, nullptr);
  PictureAtlas atlas(target->Renderer(), {256, 3});
  std::mt19937 rng(7);
  std::vector<PictureAtlas::Slot> slots;
  for (int i = 0; i < 40; ++i) {
    RgbaImage image;
    image.width = 8 + static_cast<int>(rng() % 40);
    image.height = 8 + static_cast<int>(rng() % 40);
    image.pixels.assign(image.ByteSize(), 200);
    if (auto slot = atlas.Add(image)) slots.push_back(*slot);
  }
  ASSERT_GT(slots.size(), 20u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& a = slots[i];
    EXPECT_LE(a.x + a.width, a.pageWidth);
    EXPECT_LE(a.y + a.height, a.pageHeight);
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      const auto& b = slots[j];
      if (a.texture != b.texture) continue;
      // One texel of spacing between neighbours.
      const bool apart = a.x + a.width < b.x + 1 || b.x + b.width < a.x + 1 || a.y + a.height < b.y + 1 ||
                         b.y + b.height < a.y + 1;
      EXPECT_TRUE(apart) << "slots " << i << " and " << j << " overlap";
    }
  }
  RgbaImage large;
  large.width = 200;
  large.height = 90;
  large.pixels.assign(large.ByteSize(), 255);
  PictureAtlas fresh(target->Renderer(), {256, 3});
  const auto own = fresh.Add(large);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->pageWidth, 200);
  EXPECT_EQ(own->pageHeight, 90);
  // Full pages say so instead of overwriting: three pages of one large picture each.
  ASSERT_TRUE(fresh.Add(large).has_value());
  ASSERT_TRUE(fresh.Add(large).has_value());
  EXPECT_FALSE(fresh.Add(large).has_value());
  fresh.Clear();  // own pages go with everything else
  EXPECT_TRUE(fresh.Add(large).has_value());
}

// The opaque middle a large picture hides what is under it by: grown from the middle texel,
// never over a see-through one, and as large as the shape allows.
TEST(PictureOpaqueCore, IsTheOpaqueBoxRoundTheMiddle) {
  const auto image = [](int size, auto alphaAt) {
    RgbaImage im;
    im.width = im.height = size;
    im.pixels.assign(im.ByteSize(), 255);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        im.pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = alphaAt(x, y);
    return im;
  };
  const auto allSolid = [](const RgbaImage& im, const SpritePictures::Box& b) {
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = b.x; x < b.x + b.width; ++x)
        if (im.pixels[(static_cast<std::size_t>(y) * im.width + x) * 4 + 3] != 255) return false;
    return true;
  };
  // A disc of radius 100 (a soft edge of one texel): about its inscribed square, 141 wide.
  const RgbaImage disc = image(202, [](int x, int y) {
    const float d = std::hypot(x + 0.5f - 101.0f, y + 0.5f - 101.0f);
    return static_cast<std::uint8_t>(d < 99.5f ? 255 : d < 100.5f ? 128 : 0);
  });
  const SpritePictures::Box core = SpritePictures::OpaqueCore(disc);
  EXPECT_TRUE(allSolid(disc, core));
  EXPECT_NEAR(core.width, 140, 3);
  EXPECT_NEAR(core.height, 140, 3);
  EXPECT_NEAR(core.x + core.width / 2.0, 101, 2);
  EXPECT_NEAR(core.y + core.height / 2.0, 101, 2);
  // A panel with a transparent border of one texel: all of it inside the border.
  const RgbaImage panel = image(
      120, [](int x, int y) -> std::uint8_t { return x == 0 || y == 0 || x == 119 || y == 119 ? 0 : 255; });
  const SpritePictures::Box whole = SpritePictures::OpaqueCore(panel);
  EXPECT_EQ(whole.x, 1);
  EXPECT_EQ(whole.y, 1);
  EXPECT_EQ(whole.width, 118);
  EXPECT_EQ(whole.height, 118);
  // A ring: the middle shows through, so nothing under it is hidden.
  const RgbaImage ring = image(120, [](int x, int y) -> std::uint8_t {
    const float d = std::hypot(x + 0.5f - 60.0f, y + 0.5f - 60.0f);
    return d > 30 && d < 58 ? 255 : 0;
  });
  EXPECT_EQ(SpritePictures::OpaqueCore(ring).width, 0);
  // One see-through texel inside stops the box there.
  const RgbaImage pierced =
      image(120, [](int x, int y) -> std::uint8_t { return x == 80 && y == 60 ? 200 : 255; });
  const SpritePictures::Box stopped = SpritePictures::OpaqueCore(pierced);
  EXPECT_TRUE(allSolid(pierced, stopped));
  EXPECT_GT(stopped.width * stopped.height, 0);
}

class SpritePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteLibrary::Register("test.ball", [this](Canvas& canvas, const SpriteArgs& a) {
      ++draws_;
      canvas.FillCircle({0, 0}, a.half.x, Tinted(Color(0.9f, 0.3f, 0.1f), a.tint));
      canvas.FillRect({-a.half.x * 0.5f, -a.half.y * 0.2f, a.half.x, a.half.y * 0.4f},
                      Tinted(Color::white(), a.tint));
    });
  }
  void TearDown() override { SpriteLibrary::Clear(); }

  // One frame with the ball at `scale` in the middle of the target.
  void Frame(Canvas& canvas, float scale) {
    canvas.BeginFrame(Color(0.2f, 0.4f, 0.6f));
    canvas.SetSpace(Space::Pixels);
    canvas.PushTransform(Affine2::TRS({64, 64}, 0, {scale, scale}));
    canvas.DrawSprite("test.ball", {{40, 40}, Color::white(), 0});
    canvas.PopTransform();
    canvas.EndFrame();
  }

  static CanvasDef Def(long long budget) {
    CanvasDef def;
    def.pictureBudgetPixels = budget;
    return def;
  }

  int draws_ = 0;
};

TEST_F(SpritePicturesTest, RemadeOnlyWhenTheStretchMovesPastTheTolerance) {
  auto target = OffscreenTarget::Create(128, 128);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target, Def(1'000'000));
  Frame(canvas, 1.0f);
  ASSERT_NE(canvas.Pictures(), nullptr);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 1u);
  EXPECT_EQ(canvas.LastFrameStats().pictured, 1u);
  const int drawsAfterFirst = draws_;
  Frame(canvas, 1.0f);
  Frame(canvas, 1.03f);  // a small pulse: the same picture
  EXPECT_EQ(draws_, drawsAfterFirst);
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 1u);
  EXPECT_EQ(canvas.LastFrameStats().triangles, 2u);  // one quad
  Frame(canvas, 1.3f);                               // beyond it: made again
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 2u);
  EXPECT_EQ(draws_, drawsAfterFirst + 1);
  Frame(canvas, 1.0f);  // the first is still there
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 2u);
}

TEST_F(SpritePicturesTest, APictureTheBudgetLeavesOutIsDrawnAsShapesNeverAsAHole) {
  auto shapesTarget = OffscreenTarget::Create(128, 128);
  auto pictureTarget = OffscreenTarget::Create(128, 128);
  auto starvedTarget = OffscreenTarget::Create(128, 128);
  ASSERT_TRUE(shapesTarget && pictureTarget && starvedTarget);
  CanvasDef off;
  off.pictures = false;
  Canvas shapes(*shapesTarget, off);
  Canvas pictured(*pictureTarget, Def(1'000'000));
  Canvas starved(*starvedTarget, Def(0));
  Frame(shapes, 1.0f);
  Frame(pictured, 1.0f);
  Frame(starved, 1.0f);
  EXPECT_EQ(starved.LastFrameStats().pictured, 0u);
  EXPECT_EQ(starved.LastFrameStats().asShapes, 1u);
  RgbaImage a, b, c;
  ASSERT_TRUE(shapesTarget->ReadPixels(a));
  ASSERT_TRUE(pictureTarget->ReadPixels(b));
  ASSERT_TRUE(starvedTarget->ReadPixels(c));
  EXPECT_EQ(a.pixels, c.pixels);
  // The upright picture lands texel on pixel: the same picture as the shapes.
  long long diff = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) diff += std::abs(a.pixels[i] - b.pixels[i]);
  EXPECT_LE(static_cast<double>(diff) / static_cast<double>(a.pixels.size()), 0.5);
  const Rgba8 middle = b.At(64, 64);
  EXPECT_EQ(middle, a.At(64, 64));
}

// Each making counts a fixed number of texels on top of its own (its read back, which waits
// for the GPU in a browser), so a frame of many small new pictures spreads them over frames.
TEST_F(SpritePicturesTest, EachMakingCountsItsReadBackAgainstTheBudget) {
  const auto frame = [](Canvas& canvas) {
    canvas.BeginFrame(Color(0.2f, 0.4f, 0.6f));
    canvas.SetSpace(Space::Pixels);
    for (float radius : {40.0f, 30.0f, 20.0f}) {  // three pictures, each under 7,100 texels
      canvas.PushTransform(Affine2::TRS({64, 64}, 0, {1, 1}));
      canvas.DrawSprite("test.ball", {{radius, radius}, Color::white(), 0});
      canvas.PopTransform();
    }
    canvas.EndFrame();
  };
  auto target = OffscreenTarget::Create(128, 128);
  auto freeTarget = OffscreenTarget::Create(128, 128);
  ASSERT_TRUE(target && freeTarget);
  CanvasDef def = Def(100'000);
  def.pictureReadBackPixels = 60'000;
  Canvas canvas(*target, def);
  CanvasDef freeDef = Def(100'000);
  freeDef.pictureReadBackPixels = 0;
  Canvas free(*freeTarget, freeDef);
  frame(free);
  EXPECT_EQ(free.LastFrameStats().picturesMade, 3u);
  // 100,000 left, then 33,000, then less than none: the third waits a frame, drawn as shapes.
  frame(canvas);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 2u);
  EXPECT_EQ(canvas.LastFrameStats().pictured, 2u);
  EXPECT_EQ(canvas.LastFrameStats().asShapes, 1u);
  frame(canvas);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 1u);
  EXPECT_EQ(canvas.LastFrameStats().pictured, 3u);
}

TEST_F(SpritePicturesTest, ASpriteOfAnySizeIsMadeOncePerHalfOctave) {
  auto target = OffscreenTarget::Create(128, 128);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target, Def(1'000'000));
  // A particle shrinking from 1 to 0.72 of its size crosses at most one boundary between
  // half octaves: two pictures serve it all, where a picture per 5 % would be seven.
  for (float scale = 1.0f; scale > 0.72f; scale -= 0.04f) {
    canvas.BeginFrame();
    canvas.SetSpace(Space::Pixels);
    canvas.PushTransform(Affine2::TRS({64, 64}, 0, {40 * scale, 40 * scale}));
    canvas.DrawSprite("test.ball", {{1, 1}, Color::white(), 0}, /*anySize=*/true);
    canvas.PopTransform();
    canvas.EndFrame();
    EXPECT_EQ(canvas.LastFrameStats().pictured, 1u) << scale;
  }
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 2u);
}

TEST_F(SpritePicturesTest, ASpriteBeingStretchedTakesPicturesOnTheHalfOctaveGrid) {
  auto target = OffscreenTarget::Create(256, 256);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target, Def(10'000'000));
  Frame(canvas, 1.0f);  // at rest: a picture at its own stretch
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 1u);
  // Then a squash from 1 to 3 times over twenty frames: a picture per 5 % would be 22.
  for (int i = 1; i <= 20; ++i) {
    Frame(canvas, 1.0f + 0.1f * static_cast<float>(i));
    EXPECT_EQ(canvas.LastFrameStats().pictured, 1u);
  }
  EXPECT_LE(canvas.Pictures()->MadeCount(), 5u);
}

TEST_F(SpritePicturesTest, ASpriteSquashedFlatDrawsAndMakesNothing) {
  auto target = OffscreenTarget::Create(128, 128);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target, Def(1'000'000));
  Frame(canvas, 0.0f);  // a banner waiting at scale 0
  EXPECT_EQ(canvas.LastFrameStats().triangles, 0u);
  EXPECT_EQ(canvas.LastFrameStats().asShapes, 0u);
  EXPECT_EQ(canvas.Pictures()->MadeCount(), 0u);
  EXPECT_EQ(draws_, 0);
}

TEST_F(SpritePicturesTest, AWindowsFirstFrameIsShapesAndItsPicturesComeNext) {
  auto target = OffscreenTarget::Create(128, 128);
  ASSERT_NE(target, nullptr);
  CanvasDef def = Def(1'000'000);
  def.firstFrameAsShapes = true;
  Canvas canvas(*target, def);
  Frame(canvas, 1.0f);
  EXPECT_EQ(canvas.LastFrameStats().pictured, 0u);
  EXPECT_EQ(canvas.LastFrameStats().asShapes, 1u);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 0u);
  Frame(canvas, 1.0f);
  EXPECT_EQ(canvas.LastFrameStats().pictured, 1u);
  EXPECT_EQ(canvas.LastFrameStats().picturesMade, 1u);
}

}  // namespace
}  // namespace engine
