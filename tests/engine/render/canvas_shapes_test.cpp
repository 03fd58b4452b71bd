/*
 * Draws shapes into an offscreen canvas, reads the pixels back and compares them with values
 * worked out by plain geometry: covered area, centroid, single pixels. A canvas test first calls
 * Open to size the target, then passes Draw a callback that issues the canvas calls, and gets an
 * image back. Image rows count down from the top while world and pixel space have y going up, so
 * expected rows are written as height minus y. Most area checks turn the image into a mask of the
 * red pixels and allow a few percent for edges. The last tests draw nothing and check the
 * triangulator's output by its areas.
 */
#include "render_test_util.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

using test::CanvasFixture;
using test::kBlack;
using test::kBlue;
using test::kBlueColor;
using test::kRed;
using test::kRedColor;
using test::MaskNear;

// The expected position is computed from the camera's centre and size alone; its last field is 0
// in these cases and plays no part in the sums.
struct CircleCase {
  int width, height;
  OrthoCamera camera;
  Vector2 center;
  float radius;
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second ::testing::Test base with it.
class CanvasCircle : public CanvasFixture, public ::testing::WithParamInterface<CircleCase> {};

// The circle lands where the camera maps it, covers its area and nothing outside.
TEST_P(CanvasCircle, CoversTheCameraMappedDisc) {
  const CircleCase& c = GetParam();
  Open(c.width, c.height);
  const RgbaImage image = Draw([&](Canvas& canvas) {
    canvas.SetCamera(c.camera);
    canvas.FillCircle(c.center, c.radius, kRedColor);
  });
  // The camera's size is half the visible height in world units. In the first case 400 / (2 * 5)
  // gives 40 pixels per unit, so the centre (2, 1) lands at column 200 + 80 = 280, row 200 - 40 =
  // 160, with a radius of 60.
  const float ppu = c.height / (2.0f * c.camera.size);
  const float cx = c.width * 0.5f + (c.center.x - c.camera.center.x) * ppu;
  const float cy = c.height * 0.5f - (c.center.y - c.camera.center.y) * ppu;
  const float rPx = c.radius * ppu;

  EXPECT_EQ(image.At(static_cast<int>(cx), static_cast<int>(cy)), kRed);
  // Just outside the rim on all four sides stays background.
  for (const Vector2 d : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
    // Three pixels of slack keep the probe clear of the rim's own edge pixels. A new case must
    // leave that much room inside the image on every side, as the probes are not clamped.
    const Vector2 p{cx + d.x * (rPx + 3), cy + d.y * (rPx + 3)};
    EXPECT_EQ(image.At(static_cast<int>(p.x), static_cast<int>(p.y)), kBlack) << p.x << "," << p.y;
  }
  const test::Mask mask = MaskNear(image, kRed);
  const float area = kPi * rPx * rPx;
  // A disc of the right size in the wrong place would pass this, which is why the centroid is
  // checked as well. The smallest case has a radius of 12 pixels, an area of about 452, and so a
  // tolerance of about 13 pixels.
  EXPECT_NEAR(mask.Count(), area, area * 0.03f);
  const Vector2 centroid = mask.Centroid();
  EXPECT_NEAR(centroid.x, cx, 1.0f);
  EXPECT_NEAR(centroid.y, cy, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CanvasCircle,
    ::testing::Values(CircleCase{400, 400, {{0, 0}, 5, 0}, {2, 1}, 1.5f},       // off-centre
                      CircleCase{300, 600, {{1, -1}, 3, 0}, {0.5f, -2}, 0.8f},  // portrait, moved camera
                      CircleCase{640, 360, {{-4, 2}, 10, 0}, {-6, 5}, 2.5f},    // landscape, wide view
                      CircleCase{200, 200, {{0, 0}, 50, 0}, {0, 0}, 6}));       // small radius in pixels

TEST_F(CanvasFixture, StarAndRoundShapesGiveDifferentMasks) {
  Open(300, 300);
  // Ten points 36 degrees apart, starting at the top, alternate between tips at radius 4 and
  // notches at 1.6, which makes the outline concave at every second point.
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + i * kPi / 5;
    const float r = i % 2 == 0 ? 4.0f : 1.6f;
    star.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  const RgbaImage starImage = Draw([&](Canvas& c) { c.FillPolygon(star, kRedColor); });
  const RgbaImage roundImage = Draw([&](Canvas& c) { c.FillCircle({0, 0}, 4, kRedColor); });
  const test::Mask starMask = MaskNear(starImage, kRed);
  const test::Mask roundMask = MaskNear(roundImage, kRed);

  // A concave outline must fill exactly its own area, notches left empty.
  const float ppu = 300 / 10.0f;
  // SignedArea works in world units, so the scale is applied twice. The ten triangles around the
  // centre come to about 18.8 square units, or about 16900 pixels at 30 pixels per unit. The sign
  // depends on the winding and is dropped.
  const float starArea = std::fabs(Triangulator::SignedArea(star)) * ppu * ppu;
  EXPECT_NEAR(starMask.Count(), starArea, starArea * 0.04f);
  EXPECT_GT(starMask.Differences(roundMask), roundMask.Count() / 3);
  // Between two tips (the notch at 90° + 36°, radius 3) only the round shape is coloured.
  const float a = kPi * 0.5f + kPi / 5;
  // Radius 3 is 90 pixels, between the notch at 48 and the circle's rim at 120. The probe comes
  // out at column 97, row 77.
  const int nx = static_cast<int>(150 + std::cos(a) * 3 * ppu),
            ny = static_cast<int>(150 - std::sin(a) * 3 * ppu);
  EXPECT_TRUE(roundMask.At(nx, ny));
  EXPECT_FALSE(starMask.At(nx, ny));
}

struct SortCase {
  // GoogleTest appends this to the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  int firstLayer, firstOrder, secondLayer, secondOrder;
  bool firstOnTop;
};

// The cases show how the key is compared: the layer decides first, so (2, 0) beats (1, 9); the
// order counts only within a layer; with equal keys the later submission lies on top.
class CanvasSorting : public CanvasFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(CanvasSorting, LaterKeyDrawsOnTop) {
  const SortCase& s = GetParam();
  Open(100, 100);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    c.SetSorting(s.firstLayer, s.firstOrder);
    c.FillRect({10, 10, 60, 60}, kRedColor);
    c.SetSorting(s.secondLayer, s.secondOrder);
    c.FillRect({30, 30, 60, 60}, kBlueColor);
  });
  // (50, 50) in pixel space, y up: both squares cover it.
  EXPECT_EQ(image.At(50, 100 - 50), s.firstOnTop ? kRed : kBlue);
  // These two points are covered by one square each, (15, 15) by the red and (85, 85) by the blue,
  // so they show that both were drawn whichever wins the overlap.
  EXPECT_EQ(image.At(15, 100 - 15), kRed);
  EXPECT_EQ(image.At(85, 100 - 85), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Keys, CanvasSorting,
                         ::testing::Values(SortCase{"HigherLayerFirst", 2, 0, 1, 9, true},
                                           SortCase{"LowerLayerFirst", -1, 5, 0, 0, false},
                                           SortCase{"HigherOrderFirst", 0, 3, 0, 1, true},
                                           SortCase{"SameKeyKeepsSubmission", 4, 4, 4, 4, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CanvasFixture, SortingKeepsSubmissionOrderAcrossManyItems) {
  Open(64, 64);
  // Items interleave three layers; within a layer the last submitted must win.
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    for (int i = 0; i < 30; ++i) {
      c.SetSorting(i % 3, 0);
      // The red channel tells the items apart: neighbours within a layer are three steps of 1/29
      // apart, about 26 levels. If i = 26 ended up above i = 29, red would read about 229 instead
      // of 255. Green marks layer 2.
      const float v = static_cast<float>(i) / 29.0f;
      c.FillRect({0, 0, 64, 64}, Color{v, i % 3 == 2 ? 1.0f : 0.0f, 0, 1});
    }
  });
  // The top layer is 2, and its last item is i = 29.
  EXPECT_EQ(image.At(32, 32), (Rgba8{255, 255, 0, 255}));
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  // Expected coverage of the quadrants (top-left, top-right, bottom-left, bottom-right) in [0, 1].
  float tl, tr, bl, br;
};

// The expected values fix where each fill starts: radial at the top going clockwise, horizontal at
// the left, vertical at the bottom. An eighth of a turn is 45 degrees and so covers half of the
// top-right quadrant.
class CanvasFill : public CanvasFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CanvasFill, UncoversTheExpectedQuadrants) {
  const FillCase& f = GetParam();
  Open(200, 200);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    // The box is centred in the 200-pixel target, so it spans 20 to 180 both in y and in image
    // rows, and its quadrants meet at 100.
    const Rect box{20, 20, 160, 160};
    c.BeginFill({f.method, f.amount, box});
    c.FillRect(box, kRedColor);
    c.EndFill();
  });
  const test::Mask m = MaskNear(image, kRed);
  const float quarter = 80.0f * 80.0f;
  // Rows from the top: the top half of the box is rows 20..100.
  EXPECT_NEAR(m.CountIn(20, 20, 100, 100) / quarter, f.tl, 0.02f) << "top-left";
  // For HorizontalThreeQuarters the fill is 120 of 160 pixels wide and ends at column 140, which
  // leaves 40 of this quadrant's 80 columns covered: 0.5.
  EXPECT_NEAR(m.CountIn(100, 20, 180, 100) / quarter, f.tr, 0.02f) << "top-right";
  EXPECT_NEAR(m.CountIn(20, 100, 100, 180) / quarter, f.bl, 0.02f) << "bottom-left";
  EXPECT_NEAR(m.CountIn(100, 100, 180, 180) / quarter, f.br, 0.02f) << "bottom-right";
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CanvasFill,
    ::testing::Values(FillCase{"RadialQuarter", FillMethod::Radial360, 0.25f, 0, 1, 0, 0},
                      FillCase{"RadialEighth", FillMethod::Radial360, 0.125f, 0, 0.5f, 0, 0},
                      FillCase{"RadialHalf", FillMethod::Radial360, 0.5f, 0, 1, 0, 1},
                      FillCase{"RadialThreeQuarters", FillMethod::Radial360, 0.75f, 0, 1, 1, 1},
                      FillCase{"RadialNone", FillMethod::Radial360, 0, 0, 0, 0, 0},
                      FillCase{"HorizontalHalf", FillMethod::Horizontal, 0.5f, 1, 0, 1, 0},
                      FillCase{"HorizontalThreeQuarters", FillMethod::Horizontal, 0.75f, 1, 0.5f, 1, 0.5f},
                      FillCase{"VerticalQuarter", FillMethod::Vertical, 0.25f, 0, 0, 0.5f, 0.5f},
                      FillCase{"VerticalFull", FillMethod::Vertical, 1, 1, 1, 1, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CanvasFixture, RadialFillFollowsTheTransform) {
  Open(200, 200);
  // Mirrored horizontally: clockwise from the top becomes anticlockwise on screen,
  // so a quarter shows the top-left quadrant.
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    // Maps x to 200 - x. The box is centred on x = 100, so it lands on itself and only the
    // direction of the sweep changes.
    c.PushTransform(Affine2{-1, 0, 0, 1, 200, 0});
    const Rect box{20, 20, 160, 160};
    c.BeginFill({FillMethod::Radial360, 0.25f, box});
    c.FillCircle(box.Center(), 80, kRedColor);
    c.EndFill();
    c.PopTransform();
  });
  const test::Mask m = MaskNear(image, kRed);
  // A full quarter of the disc is about 5027 pixels (pi * 80 * 80 / 4), so 4000 asks for most of
  // it. The row check below starts at 101 and leaves out row 100, next to the sector's straight
  // edge.
  EXPECT_GT(m.CountIn(20, 20, 100, 100), 4000);
  EXPECT_EQ(m.CountIn(100, 0, 200, 200), 0);
  EXPECT_EQ(m.CountIn(0, 101, 200, 200), 0);
}

struct StrokeCase {
  float width;
  LineCap cap;
};

class CanvasStroke : public CanvasFixture, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(CanvasStroke, HasTheGivenWidthAndCaps) {
  const StrokeCase& s = GetParam();
  Open(200, 100);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    StrokeStyle style;
    style.width = s.width;
    style.color = kRedColor;
    style.cap = s.cap;
    c.StrokeLine({50, 50}, {150, 50}, style);
  });
  // The line lies on y = 50 in a target 100 high, so its centre is at the same height counted from
  // the top or from the bottom and needs no flip here.
  const test::Mask m = MaskNear(image, kRed);
  // Across the middle, the column is as thick as the width.
  EXPECT_NEAR(m.CountIn(100, 0, 101, 100), s.width, 1.0f);
  // Along the centre line: butt ends at the end points, round and square ones reach
  // half a width further.
  int left = 200, right = -1;
  for (int x = 0; x < 200; ++x)
    if (m.At(x, 50)) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  const float reach = s.cap == LineCap::Butt ? 0.0f : s.width * 0.5f;
  EXPECT_NEAR(left, 50 - reach, 1.0f);
  // The last coloured column is inclusive, hence the + 1: a butt line ending at 150 colours
  // columns up to 149. A round cap on a width of 25 reaches 12.5 further, to 162.5.
  EXPECT_NEAR(right + 1, 150 + reach, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Widths, CanvasStroke,
                         ::testing::Values(StrokeCase{4, LineCap::Butt}, StrokeCase{10, LineCap::Butt},
                                           StrokeCase{25, LineCap::Round}, StrokeCase{12, LineCap::Square}));

TEST_F(CanvasFixture, DiagonalPolylineCoversLengthTimesWidth) {
  Open(300, 300);
  // The segments have slopes 1 and -1 and so meet at a right angle, which the corner term below
  // relies on. They are about 169.7 and 141.4 long, giving roughly 2489 pixels before the corner.
  const std::vector<Vector2> pts{{40, 40}, {160, 160}, {260, 60}};
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    StrokeStyle style;
    style.width = 8;
    style.color = kRedColor;
    c.StrokePolyline(pts, style);
  });
  const float length = Vector2::Distance(pts[0], pts[1]) + Vector2::Distance(pts[1], pts[2]);
  // A right-angle miter adds a w²/4 corner on the outside and takes none away.
  const float area = length * 8 + 16;
  EXPECT_NEAR(MaskNear(image, kRed).Count(), area, area * 0.04f);
}

TEST_F(CanvasFixture, GradientsAndBlending) {
  Open(100, 100);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    // The colours go round the corners, so the first and last share the left edge and the middle
    // two the right one.
    c.FillRectGradient({0, 0, 100, 50}, Color::black(), Color::white(), Color::white(), Color::black());
    c.FillRect({0, 50, 100, 50}, kBlueColor);
    // Both rectangles have the same sorting key, so the red one blends over the blue because it is
    // submitted second. Half of each gives 127.5, and the tolerance of 3 absorbs the rounding.
    c.FillRect({0, 50, 100, 50}, Color{1, 0, 0, 0.5f});
  });
  // Bottom half (rows 50..99): brightness rises from left to right.
  int last = -1;
  for (int x = 5; x < 100; x += 10) {
    const int v = image.At(x, 75).r;
    EXPECT_GT(v, last);
    last = v;
  }
  EXPECT_LT(image.At(2, 75).r, 16);
  EXPECT_GT(image.At(97, 75).r, 239);
  // Top half: half-transparent red over blue.
  const Rgba8 mixed = image.At(50, 25);
  EXPECT_NEAR(mixed.r, 128, 3);
  EXPECT_EQ(mixed.g, 0);
  EXPECT_NEAR(mixed.b, 127, 3);
}

TEST_F(CanvasFixture, RadialGradientCircleIsBrightInTheMiddle) {
  Open(200, 200);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    c.FillCircle({100, 100}, 90, Color::white(), Color::black());
  });
  EXPECT_GT(image.At(100, 100).r, 245);
  // Column 145 is 45 pixels from the centre, half the radius of 90, where the blend from white to
  // black is halfway.
  EXPECT_NEAR(image.At(145, 100).r, 128, 12);
  EXPECT_LT(image.At(187, 100).r, 16);
}

TEST_F(CanvasFixture, ClipRectKeepsEverythingInside) {
  Open(200, 200);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    c.PushClipRect({50, 50, 100, 60});
    // The clip's farthest corner is about 71 pixels from the centre, well within the radius of 90.
    // The circle therefore fills the whole clip and the red area equals the clip's own 100 x 60.
    c.FillCircle({100, 100}, 90, kRedColor);
    c.PopClipRect();
    c.FillRect({0, 0, 10, 10}, kBlueColor);  // after the pop, nothing is clipped
  });
  const test::Mask m = MaskNear(image, kRed);
  EXPECT_NEAR(m.Count(), 100 * 60, 200);
  // SDL's rasteriser may colour the pixel column next to an edge lying on a pixel
  // boundary, so the box is grown by one pixel.
  EXPECT_EQ(m.Count() - m.CountIn(49, 200 - 111, 151, 200 - 49), 0);
  EXPECT_EQ(image.At(5, 195), kBlue);
}

TEST_F(CanvasFixture, TransformStackMovesRotatesAndRestores) {
  Open(200, 200);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    // A 60x10 bar turned a quarter counter-clockwise about (100, 100) stands upright.
    c.PushTransform(Affine2::TRS({100, 100}, 90, {1, 1}));
    // The bar starts at the pivot and runs along local x. After the quarter turn it covers x from
    // 95 to 105 and y from 100 to 160, which is rows 40 to 100.
    c.FillRect({0, -5, 60, 10}, kRedColor);
    c.PopTransform();
    c.FillRect({0, 0, 10, 10}, kBlueColor);
  });
  const test::Mask m = MaskNear(image, kRed);
  EXPECT_NEAR(m.Count(), 600, 30);
  EXPECT_NEAR(m.CountIn(95, 200 - 160, 105, 200 - 100), 600, 30);  // above the pivot on screen
  EXPECT_EQ(image.At(5, 195), kBlue);
}

TEST_F(CanvasFixture, RingPieAndRoundedRectCoverTheirAreas) {
  Open(300, 300);
  struct Shape {
    std::function<void(Canvas&)> draw;
    float area;
  };
  const std::vector<Shape> shapes{
      {[](Canvas& c) {
         c.FillRing({150, 150}, 60, 100, kRedColor);
       },
       kPi * (100 * 100 - 60 * 60)},
      {[](Canvas& c) {
         // The last angle is a sweep, not an end: 120 degrees from 30 is a third of the disc,
         // while stopping at 120 would leave only a quarter.
         c.FillPie({150, 150}, 100, 30, 120, kRedColor);
       },
       kPi * 100 * 100 / 3},
      {[](Canvas& c) {
         c.FillRing({150, 150}, 50, 90, kRedColor, 0, 90);
       },
       kPi * (90 * 90 - 50 * 50) / 4},
      {[](Canvas& c) {
         c.FillEllipse({150, 150}, {120, 50}, kRedColor);
       },
       kPi * 120 * 50},
      {[](Canvas& c) {
         // Each rounded corner loses the part of a 30 x 30 square outside its quarter circle; the
         // four together lose (4 - pi) * 900, about 773 pixels.
         c.FillRoundedRect({50, 80, 200, 120}, 30, kRedColor);
       },
       200 * 120 - (4 - kPi) * 900},
      {[](Canvas& c) {
         // A stroke of width 10 centred on radius 80 is a ring from 75 to 85, whose area is
         // exactly the circumference times the width.
         c.StrokeArc({150, 150}, 80, 0, 360, {10, -1, kRedColor});
       },
       2 * kPi * 80 * 10},
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const RgbaImage image = Draw([&](Canvas& c) {
      c.SetSpace(Space::Pixels);
      shapes[i].draw(c);
    });
    EXPECT_NEAR(MaskNear(image, kRed).Count(), shapes[i].area, shapes[i].area * 0.03f) << "shape " << i;
  }
}

TEST_F(CanvasFixture, MeshAndQuadUseVertexColours) {
  Open(100, 100);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::Pixels);
    const std::array<ColorVertex, 4> quad{
        {{{0, 0}, kRedColor}, {{100, 0}, kRedColor}, {{100, 50}, kBlueColor}, {{0, 50}, kBlueColor}}};
    c.FillQuad(quad);
    const std::vector<ColorVertex> verts{
        {{0, 50}, Color::white()}, {{100, 50}, Color::white()}, {{50, 100}, Color::white()}};
    c.DrawMesh(verts, std::vector<int>{0, 1, 2});
  });
  // Row 97 is about 3 pixels above the bottom of a 50-pixel blend, so red is still near 0.94 of
  // full, roughly 240. Row 53 mirrors this for blue.
  EXPECT_GT(image.At(50, 97).r, 230);  // bottom edge red
  EXPECT_GT(image.At(50, 53).b, 230);  // top edge of the quad blue
  EXPECT_EQ(image.At(50, 40), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(image.At(5, 5), kBlack);  // outside the triangle
}

TEST_F(CanvasFixture, MeshWithBadIndicesDrawsTheRestAndWarnsOnce) {
  Open(100, 100);
  LogCapture log;
  const std::vector<ColorVertex> verts{{{0, 0}, kRedColor}, {{100, 0}, kRedColor}, {{0, 100}, kRedColor}};
  // Three triangles: the first has index 7, past the three vertices, and the last has -1. Only the
  // middle one is drawn, half of the 100 x 100 square, or 5000 pixels. A bad index must cost its
  // own triangle and not the whole mesh.
  const std::vector<int> indices{0, 1, 7, 0, 1, 2, -1, 0, 1};
  RgbaImage image;
  // Two frames with the same bad mesh show that the warning is not repeated each frame.
  for (int frame = 0; frame < 2; ++frame) {
    image = Draw([&](Canvas& c) {
      c.SetSpace(Space::Pixels);
      c.DrawMesh(verts, indices);
    });
  }
  EXPECT_NEAR(MaskNear(image, kRed).Count(), 5000, 150);
  int warnings = 0;
  for (const LogLine& line : log.Lines())
    warnings += line.text.find("mesh index out of range") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(CanvasFixture, ScreenFadeCoversEverythingWhateverTheTransform) {
  Open(120, 80);
  const RgbaImage image = Draw(
      [&](Canvas& c) {
        // If the fade obeyed this far-off camera or the tiny scale, it would miss the probed
        // corners and they would keep the white background. Half-transparent black over white
        // gives about 128 everywhere.
        c.SetCamera({{100, 100}, 0.5f, 30});
        c.PushTransform(Affine2::Scale({0.01f, 0.01f}));
        c.FillScreen(Color{0, 0, 0, 0.5f});
        c.PopTransform();
      },
      Color::white());
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{119, 79}, std::pair{60, 40}}) {
    EXPECT_NEAR(image.At(x, y).r, 128, 2);
  }
}

TEST_F(CanvasFixture, CanvasUnitsScaleWithTheTarget) {
  CanvasDef def;
  def.referenceResolution = {1080, 1920};
  def.matchWidthOrHeight = 1;  // by height
  Open(270, 480, def);
  // The target is 480 pixels high against a reference of 1920, so one canvas unit is a quarter of
  // a pixel and the 400-unit square below becomes 100 pixels wide.
  EXPECT_FLOAT_EQ(canvas_->CanvasScale(), 0.25f);
  const RgbaImage image = Draw([&](Canvas& c) {
    c.SetSpace(Space::CanvasUnits);
    c.FillRect({0, 0, 400, 400}, kRedColor);  // 100 x 100 pixels at the bottom-left
  });
  EXPECT_NEAR(MaskNear(image, kRed).CountIn(0, 380, 100, 480), 10000, 200);
  // Equal counts mean that no red lies outside the expected corner.
  EXPECT_EQ(MaskNear(image, kRed).Count(), MaskNear(image, kRed).CountIn(0, 380, 100, 480));
}

TEST_F(CanvasFixture, AFrameOfManyShapesIsOneBatch) {
  Open(200, 200);
  Draw([&](Canvas& c) {
    for (int i = 0; i < 200; ++i) {
      c.SetSorting(i % 2, 0);  // two layers, still one texture
      // The integer division keeps the rows on whole units: i = 0 to 19 all fall in the first row,
      // and i and i + 10 share a place. Overlapping circles still count as separate items, hence
      // 200.
      c.FillCircle({static_cast<float>(i % 10) - 5, static_cast<float>(i / 20) - 5}, 0.3f, kRedColor);
    }
  });
  EXPECT_EQ(canvas_->LastFrameStats().batches, 1u);
  EXPECT_EQ(canvas_->LastFrameStats().items, 200u);
  EXPECT_EQ(canvas_->LastFrameStats().failedCalls, 0);
}

struct PolygonCase {
  const char* name;
  std::vector<Vector2> points;
  bool convex;
};

class TriangulatorCases : public ::testing::TestWithParam<PolygonCase> {};

// The triangles tile the outline: their areas add up to its area, none flipped.
TEST_P(TriangulatorCases, TrianglesTileTheOutline) {
  const PolygonCase& p = GetParam();
  EXPECT_EQ(Triangulator::IsConvex(p.points), p.convex);
  Triangulator t;
  std::vector<int> tris;
  // Stops the test here on failure, since the code below uses the indices to read the points.
  ASSERT_TRUE(t.Triangulate(p.points, tris));
  ASSERT_EQ(tris.size() % 3, 0u);
  const float outline = std::fabs(Triangulator::SignedArea(p.points));
  // All triangles wind the same way and their areas add up to the outline's: no
  // overlap, no gap.
  float positive = 0, negative = 0;
  // Summing signed areas alone could hide a flipped triangle behind an overlap, so the two signs
  // are added up separately. One must stay at zero, but either may be it, because the outline's
  // own winding differs between cases. For the L shape the other sum is 3.
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    const Vector2 tri[3] = {p.points[tris[i]], p.points[tris[i + 1]], p.points[tris[i + 2]]};
    const float a = Triangulator::SignedArea(tri);
    (a > 0 ? positive : negative) += std::fabs(a);
  }
  EXPECT_TRUE(positive < 1e-4f || negative < 1e-4f) << positive << " " << negative;
  EXPECT_NEAR(positive + negative, outline, outline * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulatorCases,
    ::testing::Values(
        PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        PolygonCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        PolygonCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
        PolygonCase{
            "Comb",
            {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
            false},
        PolygonCase{"CollinearPoints", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, false},
        PolygonCase{"Star",
                    {{0, 4},
                     {0.9f, 1.2f},
                     {3.8f, 1.2f},
                     {1.5f, -0.5f},
                     {2.4f, -3.2f},
                     {0, -1.6f},
                     {-2.4f, -3.2f},
                     {-1.5f, -0.5f},
                     {-3.8f, 1.2f},
                     {-0.9f, 1.2f}},
                    false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Triangulator, PentagramIsNotConvex) {
  std::vector<Vector2> pentagram;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees turn the same way at every corner, so a check of turn directions alone
    // would call this convex. The five turns add up to 720 degrees, two rounds instead of one, and
    // that is what gives it away.
    const float a = kPi * 0.5f + i * 4 * kPi / 5;
    pentagram.push_back({std::cos(a), std::sin(a)});
  }
  EXPECT_FALSE(Triangulator::IsConvex(pentagram));
}

}  // namespace
}  // namespace engine
