#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace engine {
namespace {

constexpr float kW = 100, kH = 80;

// An upright quad as the canvas sends a picture: corners clockwise from the top left, the
// texture's corners on them, two triangles sharing the diagonal.
void Quad(DrawList& list, float x0, float y0, float x1, float y1) {
  const SDL_Color white{255, 255, 255, 255};
  const int a = list.AddVertex({{x0, y0}, white, {0, 0}});
  const int b = list.AddVertex({{x1, y0}, white, {1, 0}});
  const int c = list.AddVertex({{x1, y1}, white, {1, 1}});
  const int d = list.AddVertex({{x0, y1}, white, {0, 1}});
  list.AddTriangle(a, b, c);
  list.AddTriangle(a, c, d);
}

bool Inside(const SDL_FPoint& p, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const auto cross = [&](const SDL_Vertex& u, const SDL_Vertex& v) {
    return (v.position.x - u.position.x) * (p.y - u.position.y) -
           (v.position.y - u.position.y) * (p.x - u.position.x);
  };
  const float s = cross(a, b), t = cross(b, c), r = cross(c, a);
  return (s >= 0 && t >= 0 && r >= 0) || (s <= 0 && t <= 0 && r <= 0);
}

struct Frame {
  bool backgroundOpaque = true;
  int backgroundLayer = 0;
  bool occludeTheBackgroundItself = false;
  SDL_FRect hole{};
};

// A background over the whole 100x80 target, then a picture above it that says `hole` of it is
// opaque.
void Fill(DrawList& list, const Frame& f) {
  list.Reset();
  list.Begin(f.backgroundLayer, 0, nullptr, !f.backgroundOpaque);
  Quad(list, 0, 0, kW, kH);
  if (f.occludeTheBackgroundItself) list.Occlude(f.hole);
  list.Begin(1, 0, nullptr, true);
  Quad(list, 10, 10, 90, 70);
  if (!f.occludeTheBackgroundItself) list.Occlude(f.hole);
  list.Build();
}

struct CutCase {
  const char* name;
  Frame frame;
  float removed;  // pixels of the background left out
};

class DrawListOcclusion : public ::testing::TestWithParam<CutCase> {};

// The background loses exactly the occluded box (clamped to it), only when it is the lowest
// item, opaque, and the box is another item's: the rest of it is still covered once.
TEST_P(DrawListOcclusion, TheLowestOpaqueQuadLeavesOutTheBoxPaintedOverIt) {
  const CutCase& c = GetParam();
  DrawList list;
  Fill(list, c.frame);
  const double full = kW * kH + 80.0 * 60.0;
  EXPECT_NEAR(list.FilledArea(), full - c.removed, 1e-3);
  if (c.frame.backgroundLayer != 0) return;  // then the first batch is not the background
  // The background is the first batch; sample pixel centres over the target.
  const DrawList::Batch& background = list.Batches().front();
  const SDL_FRect hole = c.frame.hole;
  for (float y = 0.5f; y < kH; y += 3) {
    for (float x = 0.5f; x < kW; x += 3) {
      bool covered = false;
      for (int i = 0; i + 2 < background.indexCount; i += 3) {
        const auto& v = list.Vertices();
        covered = covered || Inside({x, y}, v[background.indices[i]], v[background.indices[i + 1]],
                                    v[background.indices[i + 2]]);
      }
      const bool inHole = x > hole.x && x < hole.x + hole.w && y > hole.y && y < hole.y + hole.h;
      EXPECT_EQ(covered, !(inHole && c.removed > 0)) << c.name << " at " << x << "," << y;
    }
  }
  // Every corner of the pieces samples the texture where the whole quad would have.
  for (int i = 0; c.removed > 0 && i < background.indexCount; ++i) {
    const SDL_Vertex& v = list.Vertices()[background.indices[i]];
    EXPECT_FLOAT_EQ(v.tex_coord.x, v.position.x / kW);
    EXPECT_FLOAT_EQ(v.tex_coord.y, v.position.y / kH);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListOcclusion,
    ::testing::Values(
        CutCase{"inside", {.hole = {20, 10, 30, 40}}, 1200},
        CutCase{"over an edge, clamped", {.hole = {80, 60, 50, 50}}, 400},
        CutCase{"touching two edges", {.hole = {0, 0, 40, 80}}, 3200},
        CutCase{"outside", {.hole = {120, 10, 30, 30}}, 0},
        CutCase{
            "the background's own box", {.occludeTheBackgroundItself = true, .hole = {20, 10, 30, 40}}, 0},
        CutCase{"a blended background", {.backgroundOpaque = false, .hole = {20, 10, 30, 40}}, 0},
        CutCase{"the background drawn above it", {.backgroundLayer = 2, .hole = {20, 10, 30, 40}}, 0}),
    [](const ::testing::TestParamInfo<CutCase>& param) {
      std::string name;
      for (const char* p = param.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Of the boxes said, the largest is the one left out; one taken back with the drawing that
// said it (a sprite drawn into a picture instead of the frame) is forgotten.
TEST(DrawListOcclusion, TheLargestBoxSaidIsLeftOutAndOneRolledBackIsForgotten) {
  DrawList list;
  list.Begin(0, 0, nullptr, false);
  Quad(list, 0, 0, kW, kH);
  list.Begin(1, 0, nullptr, true);
  Quad(list, 10, 10, 20, 20);
  list.Occlude({10, 10, 10, 10});
  list.Begin(1, 1, nullptr, true);
  Quad(list, 40, 40, 45, 45);
  list.Occlude({40, 40, 5, 5});
  list.Build();
  EXPECT_NEAR(list.FilledArea(), kW * kH - 100 + 100 + 25, 1e-3);

  list.Reset();
  list.Begin(0, 0, nullptr, false);
  Quad(list, 0, 0, kW, kH);
  const DrawList::Mark mark = list.MarkNow();
  list.Begin(1, 1, nullptr, true);
  Quad(list, 30, 30, 70, 70);
  list.Occlude({30, 30, 40, 40});
  list.Rollback(mark);
  list.Begin(1, 2, nullptr, true);
  Quad(list, 30, 30, 70, 70);  // the same place, but saying nothing of being opaque
  list.Build();
  EXPECT_NEAR(list.FilledArea(), kW * kH + 1600, 1e-3);
}

}  // namespace
}  // namespace engine
