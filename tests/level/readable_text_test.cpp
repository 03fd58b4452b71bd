// The words a player reads while playing stand out from what is drawn behind them: the HUD
// on every fruit's background, the revive offer, and both end screens.

#include "level_run_fixture.h"
#include "tests/support/label_contrast.h"

#include "frame/money_bar.h"
#include "level/final_screen.h"
#include "level/hud.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ST = Seed::SeedType;
using test_support::LabelContrast;

// The lowest contrast accepted in this suite; exactly this value passes.
constexpr double kReadable = 4.5;

class ReadableText : public LevelRunTest {
 protected:
  // Looked up at each call, so after a level starts it gives the current bar's label and not one
  // kept from before.
  engine::ui::Text& Coins() { return *MoneyBar::Instance()->coins; }
};

TEST_F(ReadableText, HudWordsAndCoinsReadOnEveryFruitsBackground) {
  // Covers fruit types 0 to 12 by number; a type added after them is not tested until this bound
  // is raised.
  for (int fruit = 0; fruit < 13; ++fruit) {
    SCOPED_TRACE("fruit type " + std::to_string(fruit));
    TestRingConfig config;
    config.fruitType = static_cast<Level::FruitType>(fruit);
    config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
    StartLevel(config);
    Frames(4);
    EXPECT_GE(LabelContrast(engine_, "Canvas/Hud/Level"), kReadable);
    EXPECT_GE(LabelContrast(engine_, Coins()), kReadable);
  }
}

TEST_F(ReadableText, TheLessonsWordsReadOnTheLevel) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  Hud& hud = *g.hud;
  // Both prompts are switched on by hand, so the test does not depend on the lesson reaching them.
  InFrame([&] {
    hud.tap->SetActive(true);
    hud.tapToContinue->SetActive(true);
  });
  Frames(1);  // their words are put in the language as they start
  // Checks the whole parent chain, since a prompt under a hidden parent would be active itself and
  // still not be on screen.
  ASSERT_TRUE(hud.tap->activeInHierarchy());
  ASSERT_TRUE(hud.tapToContinue->activeInHierarchy());
  EXPECT_GE(LabelContrast(engine_, "Canvas/Hud/Tap/Text"), kReadable);
  EXPECT_GE(LabelContrast(engine_, "Canvas/Hud/TapToContinue"), kReadable);
}

TEST_F(ReadableText, TheReviveOfferKeepsTheCoinsReadableAndGivesThemBackAfter) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  // Taken before the offer opens, as the colour that must come back once it closes.
  const engine::Color onTheLevel = Coins().color;
  InFrame([&] { g.hud->ShowRevive(); });
  Frames(2);
  EXPECT_GE(LabelContrast(engine_, Coins()), kReadable);
  EXPECT_GE(LabelContrast(engine_, "Canvas/Hud/Revive/Panel/Watch"), kReadable);
  // Hides the panel directly instead of pressing one of its buttons, so the coins' colour has to
  // come back from the hiding alone.
  InFrame([&] { g.hud->revive->SetActive(false); });
  EXPECT_EQ(Coins().color, onTheLevel);
}

TEST_F(ReadableText, BothEndScreensTitlesAndCoinsRead) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failure" : "win");
    TestRingConfig config;
    if (fail) {
      // Too many good seeds are left for a revive.
      config.seeds = {{ST::Bad, {0, 0}},  {ST::Good, {3, 3}}, {ST::Good, {4, 3}},
                      {ST::Good, {5, 3}}, {ST::Good, {6, 3}}, {ST::Good, {7, 3}}};
    } else {
      // The only seed, so a single peck wins the level.
      config.seeds = {{ST::Good, {0, 0}}};
    }
    Gameplay& g = StartLevel(config);
    Peck();
    Frames(8 + 3 + 4);
    // These two checks make sure the right screen is up before its labels are measured.
    ASSERT_TRUE(g.finalScreen->gameObject()->activeInHierarchy());
    ASSERT_EQ(g.finalScreen->isFailScreen, fail);
    const std::string screen = "Canvas/FinalScreen/";
    EXPECT_GE(LabelContrast(engine_, screen + (fail ? "LevelFailed" : "LevelCompleted")), kReadable);
    EXPECT_GE(LabelContrast(engine_, screen + (fail ? "Failed" : "Completed")), kReadable);
    EXPECT_GE(LabelContrast(engine_, Coins()), kReadable);
  }
}

}  // namespace
