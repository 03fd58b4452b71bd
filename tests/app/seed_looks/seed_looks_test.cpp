// Every fruit kind's seeds as play draws them, off screen at play size: good and bad differ in
// shape, every special the kind's levels lay out differs from the good seed and is not a pebble
// beside it, and nothing painted on the fruit has the outline of its bad seed.

#include "app/seed_looks.h"

#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using seed_looks::Mask;
using Type = Seed::SeedType;

// Shares of the pixels either outline covers that only one of them covers. Good and bad must
// part by shape alone, as the art library's own good and bad pictures do. A special is told by
// its picture as well, so its outline need only be its own: one wearing the good seed's look
// scores next to nothing.
constexpr float kGoodBadShare = 0.2f;
constexpr float kSpecialShare = 0.1f;
// A special is at least this share of the good seed's area: large enough to read at a glance.
constexpr float kSpecialArea = 0.5f;
// A patch painted on the fruit whose rim, brought to the bad seed's size and turned its best
// way, differs from the bad seed's by less than this share would pass for one (the bad seeds
// painted on their fruits smaller and turned score 0.25 at most, the fruits' own patches 0.5
// at least).
constexpr float kDecorationShare = 0.35f;
// The rim compared is this share of the square root of the area deep.
constexpr float kRimShare = 0.1f;

constexpr int kSeedPixels = 256;  // 1.33 scene units at play size: room for the largest seed
constexpr Color kClearA = Color::Hex(0xFF00FF), kClearB = Color::Hex(0x00A000);

float Difference(const Mask& a, const Mask& b) {
  int either = 0, one = 0;
  for (std::size_t i = 0; i < a.on.size() && i < b.on.size(); ++i) {
    either += a.on[i] || b.on[i] ? 1 : 0;
    one += a.on[i] != b.on[i] ? 1 : 0;
  }
  return either > 0 ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

// ---- outlines compared whatever their size, place and turn ----------------------------

struct Shape {
  Mask mask;
  Mask rim;  // the band along the outline inside the mask: where spikes and smooth edges part
  float cx = 0, cy = 0, scale = 1;  // centroid and the square root of the area, pixels
  int area = 0;
  int left = 0, top = 0;  // where the mask sits in the picture it was cut from
};

Shape ShapeOf(Mask m) {
  Shape s;
  double sx = 0, sy = 0;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) {
        sx += x;
        sy += y;
        ++s.area;
      }
  if (s.area > 0) {
    s.cx = static_cast<float>(sx / s.area);
    s.cy = static_cast<float>(sy / s.area);
    s.scale = std::sqrt(static_cast<float>(s.area));
  }
  // Distance to the nearest pixel outside (chamfer, 1 along a side and 1.4 across a corner).
  const int w = m.width, h = m.height;
  std::vector<float> d(static_cast<std::size_t>(w) * h);
  auto at = [&](int x, int y) -> float& { return d[static_cast<std::size_t>(y) * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) at(x, y) = m.At(x, y) ? 1e9f : 0;
  auto relax = [&](int x, int y, int dx, int dy, float cost) {
    const int nx = x + dx, ny = y + dy;
    const float from = nx < 0 || ny < 0 || nx >= w || ny >= h ? 0 : at(nx, ny);
    at(x, y) = std::min(at(x, y), from + cost);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 1);
      relax(x, y, 0, -1, 1);
      relax(x, y, -1, -1, 1.4f);
      relax(x, y, 1, -1, 1.4f);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 1);
      relax(x, y, 0, 1, 1);
      relax(x, y, 1, 1, 1.4f);
      relax(x, y, -1, 1, 1.4f);
    }
  const float band = std::max(2.0f, kRimShare * s.scale);
  s.rim = {w, h, std::vector<bool>(m.on.size(), false)};
  for (std::size_t i = 0; i < d.size(); ++i) s.rim.on[i] = m.on[i] && d[i] <= band;
  s.mask = std::move(m);
  return s;
}

bool Inside(const Mask& m, float x, float y) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  return ix >= 0 && iy >= 0 && ix < m.width && iy < m.height && m.At(ix, iy);
}

// The least share of differing samples over turns of `b`, both brought to one size: of the
// rims, which tell a spiky outline from a smooth one far better than the areas do.
float BestDifference(const Shape& a, const Shape& b) {
  constexpr int kSamples = 64;
  constexpr float kReach = 2.0f;  // sample out to this many square roots of the area
  float best = 1;
  for (int degrees = 0; degrees < 360; degrees += 5) {
    const float c = std::cos(static_cast<float>(degrees) * engine::kDeg2Rad);
    const float s = std::sin(static_cast<float>(degrees) * engine::kDeg2Rad);
    int either = 0, one = 0;
    for (int j = 0; j < kSamples; ++j)
      for (int i = 0; i < kSamples; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / kSamples * 2 * kReach - kReach;
        const float v = (static_cast<float>(j) + 0.5f) / kSamples * 2 * kReach - kReach;
        const bool inA = Inside(a.rim, a.cx + u * a.scale, a.cy + v * a.scale);
        const bool inB = Inside(b.rim, b.cx + (c * u - s * v) * b.scale, b.cy + (s * u + c * v) * b.scale);
        either += inA || inB ? 1 : 0;
        one += inA != inB ? 1 : 0;
      }
    if (either > 0) best = std::min(best, static_cast<float>(one) / static_cast<float>(either));
  }
  return best;
}

// A patch's holes belong to it: a bad seed's cross, painted over it, is part of its outline.
Mask FillHoles(const Mask& m) {
  Mask outside{m.width, m.height, std::vector<bool>(m.on.size(), false)};
  std::vector<int> stack;
  auto push = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * m.width + x;
    if (m.on[i] || outside.on[i]) return;
    outside.on[i] = true;
    stack.push_back(static_cast<int>(i));
  };
  for (int x = 0; x < m.width; ++x) {
    push(x, 0);
    push(x, m.height - 1);
  }
  for (int y = 0; y < m.height; ++y) {
    push(0, y);
    push(m.width - 1, y);
  }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int x = i % m.width, y = i / m.width;
    if (x > 0) push(x - 1, y);
    if (x + 1 < m.width) push(x + 1, y);
    if (y > 0) push(x, y - 1);
    if (y + 1 < m.height) push(x, y + 1);
  }
  Mask filled = m;
  for (std::size_t i = 0; i < filled.on.size(); ++i) filled.on[i] = !outside.on[i];
  return filled;
}

int ColourStep(engine::Rgba8 a, engine::Rgba8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The patches of one colour in a picture (neighbours close in colour, and all close to the
// patch's first pixel, so a shaded patch stays one and a gradient does not run on for ever),
// each with its holes filled; only those of an area between `minArea` and `maxArea`.
std::vector<Shape> Patches(const engine::RgbaImage& image, Color clear, int minArea, int maxArea) {
  constexpr int kStep = 36, kSpread = 110;
  const int w = image.width, h = image.height;
  std::vector<int> label(static_cast<std::size_t>(w) * h, -1);
  std::vector<Shape> patches;
  const engine::Rgba8 back{static_cast<std::uint8_t>(std::lround(clear.r * 255)),
                           static_cast<std::uint8_t>(std::lround(clear.g * 255)),
                           static_cast<std::uint8_t>(std::lround(clear.b * 255)), 255};
  std::vector<int> stack, members;
  for (int start = 0; start < w * h; ++start) {
    if (label[static_cast<std::size_t>(start)] >= 0) continue;
    const engine::Rgba8 seedColour = image.At(start % w, start / w);
    if (ColourStep(seedColour, back) <= 12) continue;  // the clear round the fruit
    const int id = start;
    members.clear();
    stack.assign(1, start);
    label[static_cast<std::size_t>(start)] = id;
    bool touchesEdge = false;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = i % w, y = i / w;
      touchesEdge |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const engine::Rgba8 here = image.At(x, y);
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const int n = ny[k] * w + nx[k];
        if (label[static_cast<std::size_t>(n)] >= 0) continue;
        const engine::Rgba8 there = image.At(nx[k], ny[k]);
        if (ColourStep(here, there) > kStep || ColourStep(seedColour, there) > kSpread) continue;
        label[static_cast<std::size_t>(n)] = id;
        stack.push_back(n);
      }
    }
    // A ring (an outline) covers little itself: the area that counts is the one it closes.
    if (touchesEdge || static_cast<int>(members.size()) > maxArea) continue;
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int i : members) {
      x0 = std::min(x0, i % w);
      x1 = std::max(x1, i % w);
      y0 = std::min(y0, i / w);
      y1 = std::max(y1, i / w);
    }
    if ((x1 - x0 + 1) * (y1 - y0 + 1) < minArea) continue;
    Mask m{x1 - x0 + 3, y1 - y0 + 3, {}};
    m.on.assign(static_cast<std::size_t>(m.width) * m.height, false);
    for (int i : members) m.on[static_cast<std::size_t>(i / w - y0 + 1) * m.width + (i % w - x0 + 1)] = true;
    Shape patch = ShapeOf(FillHoles(m));
    if (patch.area < minArea || patch.area > maxArea) continue;
    patch.left = x0 - 1;
    patch.top = y0 - 1;
    patches.push_back(std::move(patch));
  }
  return patches;
}

// ---- the kinds -------------------------------------------------------------------------

struct KindLooks {
  bool opened = false;      // a level of the kind was built and a seed picked
  std::vector<Type> types;  // food first, then bad and the specials
  std::map<Type, Mask> masks;
  // Drawn `zoom` times play size: the bad seed's outline and the fruit with no seeds (over
  // kClearA).
  float zoom = 1;
  Mask badDetail;
  engine::RgbaImage badImage, fruit;
};

class SeedLooks : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    prefs_ = new engine::ScopedPrefs();
    resources_ = new GameResources();
    ASSERT_TRUE(resources_->errors().empty()) << resources_->errors().front();
  }
  static void TearDownTestSuite() {
    looks_.clear();
    delete resources_;
    delete prefs_;
  }

  // Each kind on an engine of its own with frames of a fixed length, so its animated pictures
  // (a turning flower, running lights) are drawn at the same moment whichever kinds ran before.
  static const KindLooks& Looks(int kind) {
    auto it = looks_.find(kind);
    if (it != looks_.end()) return it->second;
    engine::EngineOptions options;
    options.fixedDeltaTime = 1.0 / 60;
    engine::Engine engine(options);
    RegisterGameContent(engine);
    seed_looks::SeedStudio studio(engine);
    KindLooks k;
    const auto fruitType = static_cast<Level::FruitType>(kind);
    k.types = seed_looks::TypesOfKind(engine, resources_->levels(), fruitType);
    k.opened = studio.Open(resources_->levels(), fruitType);
    if (k.opened) {
      for (Type t : k.types) {
        studio.Show(t);
        k.masks[t] = seed_looks::Coverage(studio.RenderSeed(kSeedPixels, kClearA), kClearA,
                                          studio.RenderSeed(kSeedPixels, kClearB), kClearB);
      }
      // Outlines are compared drawn large enough that a small seed's spikes span several pixels:
      // the bad seed some 20000 pixels, and the fruit, with room round it, at the same scale.
      const int badArea = k.masks.count(Type::Bad) ? k.masks.at(Type::Bad).Count() : 0;
      k.zoom = badArea > 0 ? std::clamp(std::sqrt(20000.0f / static_cast<float>(badArea)), 1.0f, 2.5f) : 1.0f;
      const float detail = seed_looks::kPixelsPerUnit * k.zoom;
      if (badArea > 0) {
        studio.Show(Type::Bad);
        const int side = static_cast<int>(kSeedPixels * k.zoom);
        k.badImage = studio.RenderSeed(side, kClearA, detail);
        k.badDetail =
            seed_looks::Coverage(k.badImage, kClearA, studio.RenderSeed(side, kClearB, detail), kClearB);
      }
      // The fruit with a tenth of its size round it.
      k.fruit = studio.RenderFruit(static_cast<int>(studio.FruitSide() * 1.1f * detail), kClearA, detail);
    }
    return looks_.emplace(kind, std::move(k)).first->second;
  }

  static inline engine::ScopedPrefs* prefs_ = nullptr;
  static inline GameResources* resources_ = nullptr;
  static inline std::map<int, KindLooks> looks_;
};

std::string KindName(const ::testing::TestParamInfo<int>& info) {
  return std::string(content::kFruitKindNames[static_cast<std::size_t>(info.param)]);
}

TEST_P(SeedLooks, GoodAndBadDifferInShape) {
  const KindLooks& k = Looks(GetParam());
  ASSERT_TRUE(k.opened) << "no level of the kind lays out a seed";
  ASSERT_GE(k.types.size(), 2u);
  ASSERT_EQ(k.types[1], Type::Bad) << "the kind's levels lay out no bad seed";
  const Mask& good = k.masks.at(k.types[0]);
  const Mask& bad = k.masks.at(Type::Bad);
  ASSERT_GT(good.Count(), 0) << "the good seed draws nothing";
  ASSERT_GT(bad.Count(), 0) << "the bad seed draws nothing";
  EXPECT_GE(Difference(good, bad), kGoodBadShare);
}

TEST_P(SeedLooks, EverySpecialDiffersFromTheGoodSeedAndIsAsLarge) {
  const KindLooks& k = Looks(GetParam());
  ASSERT_TRUE(k.opened) << "no level of the kind lays out a seed";
  ASSERT_FALSE(k.types.empty());
  const Mask& good = k.masks.at(k.types[0]);
  ASSERT_GT(good.Count(), 0);
  for (std::size_t i = 2; i < k.types.size(); ++i) {
    const Type t = k.types[i];
    SCOPED_TRACE(std::string(seed_looks::TypeName(t)));
    const Mask& special = k.masks.at(t);
    EXPECT_GE(Difference(good, special), kSpecialShare);
    EXPECT_GE(static_cast<float>(special.Count()), kSpecialArea * static_cast<float>(good.Count()))
        << "a pebble beside the good seeds";
  }
}

TEST_P(SeedLooks, NothingPaintedOnTheFruitHasTheBadSeedsOutline) {
  const KindLooks& k = Looks(GetParam());
  ASSERT_TRUE(k.opened) << "no level of the kind lays out a seed";
  ASSERT_FALSE(k.badImage.Empty());
  ASSERT_FALSE(k.fruit.Empty());
  const Shape bad = ShapeOf(FillHoles(k.badDetail));
  ASSERT_GT(bad.area, 0);
  // Far smaller or larger patches do not pass for a seed whatever their outline.
  const int minArea = bad.area / 4, maxArea = bad.area * 4;

  // The check is not blind: the bad seed painted on the middle of the fruit, smaller and
  // turned, is found among its patches.
  engine::RgbaImage painted = k.fruit;
  constexpr float kShrink = 0.7f, kTurn = 35 * engine::kDeg2Rad;
  const float c = std::cos(kTurn), s = std::sin(kTurn);
  const float mx = static_cast<float>(painted.width) * 0.5f, my = static_cast<float>(painted.height) * 0.5f;
  for (int y = 0; y < painted.height; ++y)
    for (int x = 0; x < painted.width; ++x) {
      // Back from the fruit's pixel to the seed picture's.
      const float u = (static_cast<float>(x) - mx) / kShrink, v = (static_cast<float>(y) - my) / kShrink;
      const int sx = static_cast<int>(std::floor(bad.cx + c * u + s * v));
      const int sy = static_cast<int>(std::floor(bad.cy - s * u + c * v));
      if (sx < 0 || sy < 0 || sx >= k.badDetail.width || sy >= k.badDetail.height || !k.badDetail.At(sx, sy))
        continue;
      const std::size_t from = (static_cast<std::size_t>(sy) * k.badImage.width + sx) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * painted.width + x) * 4;
      std::copy_n(k.badImage.pixels.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  painted.pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
  float nearest = 1;
  for (const Shape& p : Patches(painted, kClearA, minArea, maxArea))
    nearest = std::min(nearest, BestDifference(bad, p));
  EXPECT_LT(nearest, kDecorationShare) << "a bad seed painted on the fruit is not found";

  for (const Shape& p : Patches(k.fruit, kClearA, minArea, maxArea)) {
    const float d = BestDifference(bad, p);
    EXPECT_GE(d, kDecorationShare) << "a patch of " << p.area << " pixels round pixel (" << p.left + p.cx
                                   << ", " << p.top + p.cy << ") of the fruit looks like a bad seed";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SeedLooks, ::testing::Range(0, content::kFruitKindCount), KindName);

}  // namespace
