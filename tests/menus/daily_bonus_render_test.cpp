// The daily-prize panel has no board of its own: its words and the coin count stand on the
// menus' pale sky and must read there.

#include "tests/menus/menu_scene_fixture.h"
#include "tests/support/label_contrast.h"

#include "frame/money_bar.h"

#include <gtest/gtest.h>

namespace {

using DailyBonusRender = MenuSceneTest;

TEST_F(DailyBonusRender, ItsWordsAndTheCoinsReadOnTheSkyAndTheCoinsTakeBackTheirColour) {
  Enter();
  const engine::Color onTheStartScreen = MoneyBar::Instance()->coins->color;
  ASSERT_TRUE(Press("Canvas/StartScreen/DailyBonus"));
  Settle();
  // No time server answers here: the panel says it is connecting.
  ASSERT_TRUE(Shown("Canvas/DailyBonus/Connection"));
  EXPECT_GE(test_support::LabelContrast(engine_, "Canvas/DailyBonus/Title"), 4.5);
  EXPECT_GE(test_support::LabelContrast(engine_, "Canvas/DailyBonus/Connection"), 4.5);
  EXPECT_GE(test_support::LabelContrast(engine_, *MoneyBar::Instance()->coins), 4.5);
  Key(engine::Key::Escape);
  Settle();
  ASSERT_TRUE(Shown("Canvas/StartScreen"));
  EXPECT_EQ(MoneyBar::Instance()->coins->color, onTheStartScreen);
}

}  // namespace
