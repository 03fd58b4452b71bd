#include "engine/core/engine.h"
#include "engine/present/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

ui::RectTransform* Element(GameObject* o, Vector2 anchorMin, Vector2 anchorMax) {
  auto* rt = o->AddComponent<ui::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta({0, 0});
  return rt;
}

int CountWhere(const RgbaImage& img, int x0, int y0, int x1, int y1, bool (*pred)(Rgba8)) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pred(img.At(x, y));
  return n;
}

TEST(InterfaceRender, ImagesFollowTheirLayoutAndFillAndTextDrawsGlyphs) {
  EngineOptions o;
  o.screenWidth = 108;
  o.screenHeight = 192;
  Engine engine(o);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
  // A red panel over the top-right quarter of the screen.
  GameObject* panel = GameObject::Create("Panel", &canvas->transform());
  Element(panel, {0.5f, 0.5f}, {1, 1});
  panel->AddComponent<ui::Image>([](ui::Image& i) { i.color = Color(1, 0, 0); });
  // A green bar filled to one half from the left, along the bottom.
  GameObject* bar = GameObject::Create("Bar", &canvas->transform());
  Element(bar, {0, 0}, {1, 0.1f});
  bar->AddComponent<ui::Image>([](ui::Image& i) {
       i.color = Color(0, 1, 0);
       i.type = ui::ImageType::Filled;
       i.fillMethod = ui::FillMethod::Horizontal;
     })
      ->SetFillAmount(0.5f);
  // Text in the top-left quarter.
  GameObject* label = GameObject::Create("Label", &canvas->transform());
  Element(label, {0, 0.5f}, {0.5f, 1});
  label->AddComponent<ui::Text>([](ui::Text& t) {
    t.text = "关卡";
    t.fontSize = 200;
  });
  RgbaImage img;
  ASSERT_TRUE(RenderScene(engine, 108, 192, img));
  auto red = [](Rgba8 p) { return p.r > 200 && p.g < 50; };
  auto green = [](Rgba8 p) { return p.g > 200 && p.r < 50; };
  auto light = [](Rgba8 p) { return p.r > 128 && p.g > 128 && p.b > 128; };
  // Rows are top to bottom in the picture.
  EXPECT_GT(CountWhere(img, 55, 2, 106, 94, red), 50 * 90);
  EXPECT_EQ(CountWhere(img, 0, 98, 108, 192, red), 0);
  EXPECT_GT(CountWhere(img, 1, 175, 53, 191, green), 50 * 14);
  EXPECT_EQ(CountWhere(img, 56, 173, 108, 192, green), 0);
  EXPECT_GT(CountWhere(img, 0, 0, 54, 96, light), 100);
}

TEST(PlayArea, AWindowWiderThanTheShapeGetsACentredColumn) {
  struct Case {
    int width, height;
    float maxAspect;
    PlayArea expected;
  };
  const Case cases[] = {
      {1920, 1080, 9.0f / 16, {656, 0, 608, 1080}},  // landscape: a column, bars both sides
      {1080, 1920, 9.0f / 16, {0, 0, 1080, 1920}},   // exactly the shape
      {1080, 2400, 9.0f / 16, {0, 0, 1080, 2400}},   // taller phones keep all of it
      {1001, 560, 9.0f / 16, {343, 0, 315, 560}},    // an odd bar width rounds down on the left
      {1920, 1080, 0, {0, 0, 1920, 1080}},           // no shape asked: the whole target
      {0, 0, 9.0f / 16, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PlayArea a = FitPlayArea(c.width, c.height, c.maxAspect);
    EXPECT_EQ(a.x, c.expected.x);
    EXPECT_EQ(a.y, c.expected.y);
    EXPECT_EQ(a.width, c.expected.width);
    EXPECT_EQ(a.height, c.expected.height);
  }
}

TEST(InterfaceRender, AWideTargetDrawsTheWholeInterfaceInsideTheColumnWithBarsOutside) {
  Engine engine;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
  // Stretched over the whole screen: it shows exactly where the game's screen lies.
  GameObject* panel = GameObject::Create("Panel", &canvas->transform());
  Element(panel, {0, 0}, {1, 1});
  panel->AddComponent<ui::Image>([](ui::Image& i) { i.color = Color(1, 0, 0); });
  CanvasDef def;
  def.maxAspect = 0.5f;
  def.barColor = Color(0, 0, 1);
  RgbaImage img;
  ASSERT_TRUE(RenderScene(engine, 200, 100, img, def));
  ASSERT_EQ(img.width, 200);
  auto red = [](Rgba8 p) { return p.r > 200 && p.g < 50 && p.b < 50; };
  auto blue = [](Rgba8 p) { return p.b > 200 && p.r < 50 && p.g < 50; };
  EXPECT_EQ(CountWhere(img, 75, 0, 125, 100, red), 50 * 100);
  EXPECT_EQ(CountWhere(img, 0, 0, 75, 100, blue), 75 * 100);
  EXPECT_EQ(CountWhere(img, 125, 0, 200, 100, blue), 75 * 100);
}

}  // namespace
}  // namespace engine
