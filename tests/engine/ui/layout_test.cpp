#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

using test::FixedScreen;
using test::MakeCanvas;
using test::MakeElement;
using test::RectSpec;

void ExpectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.min.x, want.min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, want.min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, want.max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, want.max.y, 1e-3f);
}

struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

TEST(CanvasScaler, MatchesWidthOrHeightInLogSpace) {
  const ScaleCase cases[] = {
      {1080, 1920, 0, 1.0f},           {1080, 1920, 1, 1.0f},
      {1080, 2400, 0, 1.0f},           {1080, 2400, 1, 1.25f},
      {540, 960, 0.3f, 0.5f},          {2160, 1920, 0.5f, 1.41421356f},  // sqrt(2 * 1)
      {1080, 2400, 0.5f, 1.11803399f},                                   // sqrt(1 * 1.25)
  };
  Engine engine(FixedScreen(1080, 1920));
  GameObject* root = MakeCanvas("Canvas");
  auto* scaler = root->GetComponent<CanvasScaler>();
  for (const auto& c : cases) {
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->ScaleFor(c.width, c.height), c.scale, 1e-5f)
        << c.width << "x" << c.height << " m" << c.match;
  }
}

TEST(CanvasScaler, MatchIsClampedAndBadSizesAreRefused) {
  Engine engine(FixedScreen(1080, 1920));
  auto* scaler = MakeCanvas("Canvas")->GetComponent<CanvasScaler>();
  scaler->SetMatchWidthOrHeight(3);
  EXPECT_EQ(scaler->matchWidthOrHeight(), 1);
  scaler->SetMatchWidthOrHeight(-1);
  EXPECT_EQ(scaler->matchWidthOrHeight(), 0);
  scaler->SetReferenceResolution({0, 1920});
  EXPECT_EQ(scaler->referenceResolution(), (Vector2{1080, 1920}));
}

// The same anchored elements on a 9:16 screen and a tall one, matched by width and
// by height: what a corner button, a centred panel and a margin frame cover in pixels.
struct LayoutCase {
  const char* what;
  int width, height;
  float match;
  RectSpec spec;
  Rect screen;
};

TEST(RectTransform, AnchoredRectanglesInPixels) {
  const RectSpec topRight{{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}};
  const RectSpec centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {400, 200}};
  const RectSpec bottomStretch{{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 120}};
  const LayoutCase cases[] = {
      {"corner 9:16", 1080, 1920, 0, topRight, {{860, 1790}, {1060, 1890}}},
      {"corner tall by width", 1080, 2400, 0, topRight, {{860, 2270}, {1060, 2370}}},
      // Matched by height the canvas is 864 x 1920 units at 1.25 px each.
      {"corner tall by height", 1080, 2400, 1, topRight, {{805, 2237.5f}, {1055, 2362.5f}}},
      {"centre 9:16", 1080, 1920, 0, centred, {{340, 960}, {740, 1160}}},
      {"centre tall by width", 1080, 2400, 0, centred, {{340, 1200}, {740, 1400}}},
      {"centre tall by height", 1080, 2400, 1, centred, {{290, 1200}, {790, 1450}}},
      {"bottom bar 9:16", 1080, 1920, 0, bottomStretch, {{50, 50}, {1030, 170}}},
      {"bottom bar tall by height", 1080, 2400, 1, bottomStretch, {{62.5f, 62.5f}, {1017.5f, 212.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine(FixedScreen(c.width, c.height));
    GameObject* element = MakeElement("e", MakeCanvas("Canvas", c.match), c.spec);
    ExpectRect(element->GetComponent<RectTransform>()->screenRect(), c.screen);
  }
}

TEST(RectTransform, MarginsFrameTheScreenOnATallScreen) {
  // Stretched to the canvas with a top inset of 100 and a bottom inset of 250.
  Engine engine(FixedScreen(1080, 2400));
  GameObject* margins = MakeElement("Margins", MakeCanvas("Canvas", 0), {});
  auto* rt = margins->GetComponent<RectTransform>();
  rt->Stretch();
  rt->SetOffsetMax({0, -100});
  rt->SetOffsetMin({0, 250});
  ExpectRect(rt->screenRect(), {{0, 250}, {1080, 2300}});
  // Moving the bottom edge leaves the top one where it is.
  rt->SetOffsetMin({0, 170});
  EXPECT_EQ(rt->offsetMax(), (Vector2{0, -100}));
  ExpectRect(rt->screenRect(), {{0, 170}, {1080, 2300}});
}

TEST(RectTransform, ChildFollowsItsParentsTransform) {
  Engine engine(FixedScreen(1080, 1920));
  GameObject* panel =
      MakeElement("Panel", MakeCanvas("Canvas"), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400}});
  GameObject* child = MakeElement("Child", panel, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {}, {100, 100}});
  // The child sits on the panel's upper-right corner: (740, 1160) on screen.
  ExpectRect(child->GetComponent<RectTransform>()->screenRect(), {{690, 1110}, {790, 1210}});
  // Scaling the panel by 2 about its centre doubles the child's size and distance.
  panel->transform().SetLocalScale({2, 2, 1});
  panel->transform().SetLocalPosition({10, 0, 0});  // an animator's offset, in canvas units
  RectTransform::InvalidateLayouts();
  ExpectRect(child->GetComponent<RectTransform>()->screenRect(), {{850, 1260}, {1050, 1460}});
}

TEST(RectTransform, LayoutFollowsChangesWithinTheFrame) {
  Engine engine(FixedScreen(1080, 1920));
  GameObject* e = MakeElement("e", MakeCanvas("Canvas"), {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}});
  auto* rt = e->GetComponent<RectTransform>();
  ExpectRect(rt->screenRect(), {{10, 10}, {110, 110}});
  rt->SetAnchoredPosition({20, 10});
  ExpectRect(rt->screenRect(), {{20, 10}, {120, 110}});
  // A new screen size is seen at once: the canvas scale changes with it.
  engine.SetScreenSize(540, 960);
  ExpectRect(rt->screenRect(), {{10, 5}, {60, 55}});
}

TEST(RectTransform, ElementOutsideACanvasHasNoLayout) {
  Engine engine(FixedScreen(1080, 1920));
  GameObject* loose = GameObject::Create("Loose");
  GameObject* child = MakeElement("Child", loose, {});
  const UiLayout layout = ComputeLayout(*child);
  EXPECT_EQ(layout.canvas, nullptr);
  EXPECT_FALSE(layout.ContainsScreenPoint({540, 960}));
}

}  // namespace
}  // namespace engine::ui
