// The update notice's two signs are not blank plates: each carries a picture of its own on
// its board (the news the notice tells), so the two differ.

#include "tests/menus/menu_scene_fixture.h"

#include "engine/present/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using UpdateNoticeRender = MenuSceneTest;

TEST_F(UpdateNoticeRender, EachSignCarriesItsOwnPictureOnItsBoard) {
  engine::Prefs::SetString("stars", "3");
  EnterScene();
  ASSERT_TRUE(Shown("Canvas/Update"));
  Frames(8);  // the signs have popped in
  constexpr int kWidth = 540, kHeight = 960;
  engine_.SetScreenSize(kWidth, kHeight);
  engine::RgbaImage picture;
  ASSERT_TRUE(engine::RenderScene(engine_, kWidth, kHeight, picture));
  engine::ui::RectTransform::InvalidateLayouts();
  auto rectOf = [&](const char* path) {
    return engine_.FindByPath(path)->GetComponent<engine::ui::RectTransform>()->screenRect();
  };
  const engine::ui::Rect left = rectOf("Canvas/Update/Board/SignLeft");
  const engine::ui::Rect right = rectOf("Canvas/Update/Board/SignRight");
  ASSERT_NEAR(left.width(), right.width(), 1);

  // The middle of each board (half its width and height), where the plate's own colour would be
  // all there is on a blank sign.
  const int w = static_cast<int>(left.width() / 2), h = static_cast<int>(left.height() / 2);
  auto at = [&](const engine::ui::Rect& r, int dx, int dy) {
    return picture.At(static_cast<int>(r.min.x + r.width() / 4) + dx,
                      kHeight - 1 - static_cast<int>(r.min.y + r.height() / 4) - dy);
  };
  auto far = [](engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90;
  };
  const engine::Rgba8 plate = at(left, 2, 2);  // a corner of the middle is bare board
  int pictureLeft = 0, pictureRight = 0, different = 0;
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      pictureLeft += far(at(left, dx, dy), plate);
      pictureRight += far(at(right, dx, dy), plate);
      different += far(at(left, dx, dy), at(right, dx, dy));
    }
  }
  const int area = w * h;
  EXPECT_GT(pictureLeft, area / 10);
  EXPECT_GT(pictureRight, area / 10);
  EXPECT_GT(different, area / 10);
}

}  // namespace
