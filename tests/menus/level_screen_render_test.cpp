#include "level_screen_fixture.h"

#include "engine/present/screenshot.h"
#include "engine/render/png.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using engine::ui::Rect;

// Draws the level list off screen on a 9:16 and a tall phone screen. With COORAVEL_SHOT_DIR
// set, the pictures are also written there for a person to look at.
class LevelListRender : public LevelScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  int Height() const { return GetParam(); }

  engine::RgbaImage Render(const std::string& name) {
    engine::RgbaImage out;
    engine_.SetScreenSize(1080, Height());
    EXPECT_TRUE(engine::RenderScene(engine_, 1080, Height(), out));
    if (const char* dir = std::getenv("COORAVEL_SHOT_DIR")) {
      EXPECT_TRUE(
          engine::WritePng(std::string(dir) + "/" + name + "_" + std::to_string(Height()) + ".png", out));
    }
    return out;
  }

  Rect ScreenRect(const std::string& path) {
    engine::GameObject* o = engine_.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    engine::ui::RectTransform::InvalidateLayouts();
    return o ? o->GetComponent<engine::ui::RectTransform>()->screenRect() : Rect{};
  }

  bool OnScreen(const Rect& r) const {
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= 1080 && r.max.y <= static_cast<float>(Height());
  }

  // What a tap at the centre of `path` reaches: the object itself (not something over it).
  void ExpectTappable(const std::string& path) {
    SCOPED_TRACE(path);
    const Rect r = ScreenRect(path);
    EXPECT_TRUE(OnScreen(r));
    EXPECT_GT(r.width(), 100);  // big enough for a thumb
    EXPECT_EQ(engine::ui::PointerDispatcher::Raycast(r.center()), engine_.FindByPath(path));
  }

  static engine::Rgba8 PixelAt(const engine::RgbaImage& img, engine::Vector2 screen) {
    // Screen pixels count from the bottom; picture rows from the top.
    return img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
  }
  // Bright and warm: the gold star, gloss included.
  static bool Golden(engine::Rgba8 p) { return p.r > 200 && p.g > 140 && p.r > p.b + 80; }
};

TEST_P(LevelListRender, ButtonsAndTheFirstRowAreOnScreenAndStarsShowGoldOrDark) {
  Enter(5, "30");
  OpenList();
  const engine::RgbaImage shot = Render("levels");
  ExpectTappable(std::string(kPanel) + "/Close");
  ExpectTappable(std::string(kPanel) + "/PageUp");
  ExpectTappable(std::string(kPanel) + "/PageDown");
  for (int i = 0; i < 4; ++i) ExpectTappable(IconPath(i));
  // The whole first block is on screen below its header.
  const Rect header = ScreenRect(std::string(kPanel) + "/LevelHolder/Top0");
  for (int i = 0; i < 20; ++i) {
    const Rect icon = ScreenRect(IconPath(i));
    EXPECT_TRUE(OnScreen(icon)) << i;
    EXPECT_LE(icon.max.y, header.min.y) << i;
  }

  // Level 1 earned three stars: its first star is gold; level 2 has none: dark.
  const engine::Vector2 earned =
      Icon(0).yellowStar1->GetComponent<engine::ui::RectTransform>()->screenRect().center();
  const engine::Vector2 missing =
      Icon(1).blackStar1->GetComponent<engine::ui::RectTransform>()->screenRect().center();
  EXPECT_TRUE(Golden(PixelAt(shot, earned)));
  EXPECT_FALSE(Golden(PixelAt(shot, missing)));
  EXPECT_LT(PixelAt(shot, missing).r, 120);
}

TEST_P(LevelListRender, StartScreenLevelsButtonIsOnScreenAndClearOfPlay) {
  Enter(0);
  Frames(4);  // the scene's fade in
  Render("start");
  ExpectTappable("Canvas/StartScreen/Levels");
  const Rect levels = ScreenRect("Canvas/StartScreen/Levels");
  for (const char* other : {"Canvas/StartScreen/Play", "Canvas/StartScreen/PlayText"}) {
    const Rect r = ScreenRect(other);
    EXPECT_FALSE(levels.min.x < r.max.x && r.min.x < levels.max.x && levels.min.y < r.max.y &&
                 r.min.y < levels.max.y)
        << other;
  }
}

TEST_P(LevelListRender, LaterPageIsDrawnWithItsHeaderOnTop) {
  Enter(45);
  OpenList();
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageDown"));
  ASSERT_TRUE(Press(std::string(kPanel) + "/PageDown"));
  Frames(1);
  Render("levels_page3");
  // Block 2's header is stuck at the top: a tap there reaches it, not an icon under it.
  const Rect top = ScreenRect(std::string(kPanel) + "/LevelHolder/Top2");
  EXPECT_TRUE(OnScreen(top));
  EXPECT_EQ(engine::ui::PointerDispatcher::Raycast(top.center()),
            engine_.FindByPath(std::string(kPanel) + "/LevelHolder/Top2"));
  ExpectTappable(IconPath(40));
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelListRender, ::testing::Values(1920, 2400));

}  // namespace
