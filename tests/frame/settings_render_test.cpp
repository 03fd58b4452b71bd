// The settings toggles drawn off screen: a toggle that is off looks off all over (grey, not
// the green of an on toggle), and its label still reads on it.

#include "tests/menus/menu_scene_fixture.h"
#include "tests/support/label_contrast.h"

#include "engine/present/screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class SettingsRender : public MenuSceneTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  // How coloured the toggle at `path` is over its whole face: the mean spread between the
  // strongest and weakest channel of the pixels inside its rectangle (0 for pure grey).
  double Colourfulness(const std::string& path) {
    engine_.SetScreenSize(kWidth, kHeight);
    engine::RgbaImage image;
    EXPECT_TRUE(engine::RenderScene(engine_, kWidth, kHeight, image));
    engine::ui::RectTransform::InvalidateLayouts();
    const engine::ui::Rect r =
        engine_.FindByPath(path)->GetComponent<engine::ui::RectTransform>()->screenRect();
    // The middle of its height, all its length but the rounded ends.
    const int x0 = static_cast<int>(r.min.x + r.height()), x1 = static_cast<int>(r.max.x - r.height() * 0.5f);
    const int y0 = kHeight - static_cast<int>(r.center().y + r.height() * 0.25f),
              y1 = kHeight - static_cast<int>(r.center().y - r.height() * 0.25f);
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Rgba8 p = image.At(x, y);
        sum += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
        ++n;
      }
    }
    return n > 0 ? sum / n : 0;
  }
};

TEST_F(SettingsRender, AnOffToggleIsGreyAllOverAndItsLabelStillReads) {
  for (const char* toggle : {"Canvas/Settings/Panel/Sounds", "Canvas/Settings/Panel/Music"}) {
    SCOPED_TRACE(toggle);
    Enter();
    ASSERT_TRUE(Press("Canvas/StartScreen/Settings"));
    Settle();
    const double on = Colourfulness(toggle);
    ASSERT_TRUE(Press(toggle));  // off
    Frames(1);
    const double off = Colourfulness(toggle);
    EXPECT_GT(on, 60) << "an on toggle is green";
    EXPECT_LT(off, 25) << "an off toggle is grey, not only its icon";
    EXPECT_GE(test_support::LabelContrast(engine_, std::string(toggle) + "/Label"), 3.0);
  }
}

}  // namespace
