#include "level_run_fixture.h"

#include "engine/present/screenshot.h"
#include "engine/render/png.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ST = Seed::SeedType;
using engine::ui::Rect;

struct WindowShape {
  const char* name;
  int width, height;
};
void PrintTo(const WindowShape& shape, std::ostream* os) { *os << shape.name; }

// Draws the level scene's panels off screen in landscape and portrait windows and checks
// that their main buttons land on screen, on top and visibly drawn. A window wider than a
// phone shows the game in a centred column, so the interface must keep to that column.
// With COORAVEL_SHOT_DIR set, the pictures are also written there for a person to look at.
class InterfaceRender : public LevelRunTest, public ::testing::WithParamInterface<WindowShape> {
 protected:
  void SetUp() override {
    LevelRunTest::SetUp();
    def_.maxAspect = engine::kPhonePortraitAspect;
    area_ = engine::FitPlayArea(GetParam().width, GetParam().height, def_.maxAspect);
    engine_.SetScreenSize(area_.width, area_.height);
  }

  void Render(engine::RgbaImage& out, const std::string& name) {
    ASSERT_TRUE(engine::RenderScene(engine_, GetParam().width, GetParam().height, out, def_));
    ASSERT_EQ(engine_.screenWidth(), area_.width);
    if (const char* dir = std::getenv("COORAVEL_SHOT_DIR")) {
      EXPECT_TRUE(engine::WritePng(std::string(dir) + "/" + name + "_" + GetParam().name + ".png", out));
    }
  }

  // In the game's screen pixels: the play area, origin bottom-left.
  Rect ScreenRect(const char* path) {
    engine::GameObject* o = engine_.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    engine::ui::RectTransform::InvalidateLayouts();
    return o ? o->GetComponent<engine::ui::RectTransform>()->screenRect() : Rect{};
  }

  // A point of the play area in the window's picture (rows from the top).
  engine::Rgba8 PixelAt(const engine::RgbaImage& img, engine::Vector2 screen) const {
    return img.At(area_.x + static_cast<int>(screen.x),
                  area_.y + area_.height - 1 - static_cast<int>(screen.y));
  }

  // The button lies wholly inside the play area (and so the window), is what a tap at its
  // centre hits, and changes the picture there: drawn, and drawn on top.
  void ExpectPressable(const char* path, const std::string& shot) {
    SCOPED_TRACE(path);
    engine::RgbaImage with, without;
    Render(with, shot);
    const Rect r = ScreenRect(path);
    EXPECT_GE(r.min.x, 0);
    EXPECT_GE(r.min.y, 0);
    EXPECT_LE(r.max.x, area_.width);
    EXPECT_LE(r.max.y, area_.height);
    EXPECT_GT(r.width(), 0.09f * static_cast<float>(area_.width));  // big enough for a thumb
    engine::GameObject* button = engine_.FindByPath(path);
    EXPECT_EQ(engine::ui::PointerDispatcher::Raycast(r.center()), button);
    button->SetActive(false);
    Render(without, shot + "_without");
    button->SetActive(true);
    EXPECT_NE(PixelAt(with, r.center()), PixelAt(without, r.center()));
  }

  engine::CanvasDef def_;
  engine::PlayArea area_;

  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
};

TEST_P(InterfaceRender, StartScreenPlayButtonIsOnScreenAndOnTop) {
  EnterScene();
  Frames(4);  // the scene's fade in
  ExpectPressable("Canvas/StartScreen/Play", "start");
  EXPECT_FALSE(Overlap(ScreenRect("Canvas/StartScreen/Play"), ScreenRect("Canvas/StartScreen/Level")));
}

TEST_P(InterfaceRender, HudPauseButtonIsOnScreenAndClearOfTheStarClockAndTheLevel) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  StartLevel(config);
  Frames(4);
  ExpectPressable("Canvas/Hud/Pause", "hud");
  const Rect pause = ScreenRect("Canvas/Hud/Pause");
  EXPECT_FALSE(Overlap(pause, ScreenRect("Canvas/Hud/StarClock")));
  EXPECT_FALSE(Overlap(pause, ScreenRect("Canvas/Hud/Level")));
  EXPECT_FALSE(Overlap(ScreenRect("Canvas/Hud/Level"), ScreenRect("Canvas/Hud/StarClock")));
}

TEST_P(InterfaceRender, EndScreenButtonsAreOnScreenAndClearOfTheBirdAndStars) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}};
  Gameplay& g = StartLevel(config);
  Peck();  // the win
  Frames(8 + 3 + 4);
  ASSERT_TRUE(g.finalScreen->gameObject()->activeSelf());
  ExpectPressable("Canvas/FinalScreen/Buttons/Continue", "win");
  ExpectPressable("Canvas/FinalScreen/Buttons/Menu", "win_menu");
  const Rect bird = ScreenRect("Canvas/FinalScreen/Bird");
  EXPECT_FALSE(Overlap(bird, ScreenRect("Canvas/FinalScreen/Buttons/Continue")));
  EXPECT_FALSE(Overlap(bird, ScreenRect("Canvas/FinalScreen/Stars")));
}

TEST_P(InterfaceRender, FailureScreenRetryButtonIsOnScreenAndOnTop) {
  TestRingConfig config;
  config.seeds = {{ST::Bad, {0, 0}},  {ST::Good, {3, 3}}, {ST::Good, {4, 3}},
                  {ST::Good, {5, 3}}, {ST::Good, {6, 3}}, {ST::Good, {7, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();  // the bad seed, with too many good seeds left for a revive
  Frames(8 + 3 + 4);
  ASSERT_TRUE(g.finalScreen->isFailScreen);
  ExpectPressable("Canvas/FinalScreen/Buttons/RestartFail", "fail");
  ExpectPressable("Canvas/FinalScreen/Buttons/Skip", "fail_skip");
}

// A shade behind a dialog dims the whole screen: at its corners and along its edges the
// scene shows much darker than without it (a rounded shade leaves it as it was there, a
// light rim makes it lighter).
TEST_P(InterfaceRender, FullScreenShadesCoverTheWholeScreen) {
  EnterScene();
  Frames(4);
  const char* const shades[] = {"Canvas/Settings",  "Canvas/Modes",         "Canvas/Dialog",
                                "Canvas/Update",    "Canvas/Skins/NewSkin", "Canvas/Hud/PauseMenu",
                                "Canvas/Hud/Revive"};
  const auto luma = [](engine::Rgba8 p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; };
  const float w = static_cast<float>(area_.width), h = static_cast<float>(area_.height);
  // 1 px inside each corner and each edge's middle.
  const engine::Vector2 probes[] = {{1, 1},     {w - 2, 1},     {1, h - 2}, {w - 2, h - 2},
                                    {1, h / 2}, {w - 2, h / 2}, {w / 2, 1}, {w / 2, h - 2}};
  for (const char* path : shades) {
    SCOPED_TRACE(path);
    engine::GameObject* panel = engine_.FindByPath(path);
    ASSERT_NE(panel, nullptr);
    // The parents the panel needs, shown for the pictures only.
    std::vector<engine::GameObject*> shown;
    for (engine::Transform* t = panel->transform().parent(); t != nullptr; t = t->parent()) {
      if (!t->gameObject()->activeSelf()) {
        t->gameObject()->SetActive(true);
        shown.push_back(t->gameObject());
      }
    }
    panel->SetActive(false);
    engine::RgbaImage without, with;
    Render(without, std::string("without_") + panel->name());
    panel->SetActive(true);
    Render(with, std::string("shade_") + panel->name());
    for (const engine::Vector2 at : probes) {
      const int scene = luma(PixelAt(without, at)), shaded = luma(PixelAt(with, at));
      EXPECT_LE(shaded, scene / 2 + 35) << "at " << at.x << ", " << at.y << " over a scene of " << scene;
    }
    panel->SetActive(false);
    for (engine::GameObject* o : shown) o->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, InterfaceRender,
                         ::testing::Values(WindowShape{"landscape16x9", 1920, 1080},
                                           WindowShape{"landscape4x3", 1440, 1080},
                                           WindowShape{"phone9x16", 1080, 1920},
                                           WindowShape{"phone9x20", 1080, 2400}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
