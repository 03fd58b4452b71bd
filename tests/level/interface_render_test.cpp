#include "level_run_fixture.h"

#include "engine/present/screenshot.h"
#include "engine/render/png.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ST = Seed::SeedType;
using engine::ui::Rect;

// Draws the level scene's panels off screen on a 9:16 and a tall phone screen and checks
// that their main buttons land on screen, on top and visibly drawn. With COORAVEL_SHOT_DIR
// set, the pictures are also written there for a person to look at.
class InterfaceRender : public LevelRunTest, public ::testing::WithParamInterface<int> {
 protected:
  int Height() const { return GetParam(); }

  void Render(engine::RgbaImage& out, const std::string& name) {
    engine_.SetScreenSize(1080, Height());
    ASSERT_TRUE(engine::RenderScene(engine_, 1080, Height(), out));
    if (const char* dir = std::getenv("COORAVEL_SHOT_DIR")) {
      EXPECT_TRUE(
          engine::WritePng(std::string(dir) + "/" + name + "_" + std::to_string(Height()) + ".png", out));
    }
  }

  Rect ScreenRect(const char* path) {
    engine::GameObject* o = engine_.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    engine::ui::RectTransform::InvalidateLayouts();
    return o ? o->GetComponent<engine::ui::RectTransform>()->screenRect() : Rect{};
  }

  static engine::Rgba8 PixelAt(const engine::RgbaImage& img, engine::Vector2 screen) {
    // Screen pixels count from the bottom; picture rows from the top.
    return img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
  }

  // The button lies wholly on screen, is what a tap at its centre hits, and changes the
  // picture there: drawn, and drawn on top.
  void ExpectPressable(const char* path, const std::string& shot) {
    SCOPED_TRACE(path);
    engine::RgbaImage with, without;
    Render(with, shot);
    const Rect r = ScreenRect(path);
    EXPECT_GE(r.min.x, 0);
    EXPECT_GE(r.min.y, 0);
    EXPECT_LE(r.max.x, 1080);
    EXPECT_LE(r.max.y, Height());
    EXPECT_GT(r.width(), 100);  // big enough for a thumb
    engine::GameObject* button = engine_.FindByPath(path);
    EXPECT_EQ(engine::ui::PointerDispatcher::Raycast(r.center()), button);
    button->SetActive(false);
    Render(without, shot + "_without");
    button->SetActive(true);
    EXPECT_NE(PixelAt(with, r.center()), PixelAt(without, r.center()));
  }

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

INSTANTIATE_TEST_SUITE_P(Phones, InterfaceRender, ::testing::Values(1920, 2400));

}  // namespace
