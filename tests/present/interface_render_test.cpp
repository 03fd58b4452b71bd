/*
 * Renders a small canvas off screen and counts pixels by colour to check layout, partial fill and
 * text together. The picture is a tenth of the reference resolution each way, so the expected
 * pixel positions follow directly from the anchors.
 */
#include "engine/core/engine.h"
#include "engine/present/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// With a zero size delta the rectangle spans exactly its anchors, so its edges are plain fractions
// of the parent.
ui::RectTransform* Element(GameObject* o, Vector2 anchorMin, Vector2 anchorMax) {
  auto* rt = o->AddComponent<ui::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta({0, 0});
  return rt;
}

// The upper bounds are exclusive, so x 0 to 54 covers columns 0 through 53.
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
    // Scaled by 0.1, this is about 20 pixels high in the picture.
    t.fontSize = 200;
  });
  RgbaImage img;
  ASSERT_TRUE(RenderScene(engine, 108, 192, img));
  // The thresholds leave room for blended edge pixels.
  auto red = [](Rgba8 p) { return p.r > 200 && p.g < 50; };
  auto green = [](Rgba8 p) { return p.g > 200 && p.r < 50; };
  auto light = [](Rgba8 p) { return p.r > 128 && p.g > 128 && p.b > 128; };
  // Rows are top to bottom in the picture.
  EXPECT_GT(CountWhere(img, 55, 2, 106, 94, red), 50 * 90);
  // Anchors count upwards but rows count downwards: the panel's 0.5 to 1 becomes rows 0 to 96, so
  // none of it may appear from row 98 on.
  EXPECT_EQ(CountWhere(img, 0, 98, 108, 192, red), 0);
  // The bar covers the bottom 19.2 rows and half of 108 columns, ending at 54. The sample stays
  // inside those edges: 52 by 16 is 832 pixels, above the 700 required.
  EXPECT_GT(CountWhere(img, 1, 175, 53, 191, green), 50 * 14);
  EXPECT_EQ(CountWhere(img, 56, 173, 108, 192, green), 0);
  // A loose minimum, so it proves glyphs were drawn without depending on the font's exact shapes.
  EXPECT_GT(CountWhere(img, 0, 0, 54, 96, light), 100);
}

}  // namespace
}  // namespace engine
