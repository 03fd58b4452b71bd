// The health notice that opens the game, drawn off screen: it must stand on a background of
// its own, with nothing of the identity form behind it showing, and its text readable.

#include "game_start.h"

#include "engine/present/screenshot.h"
#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

double Luminance(engine::Rgba8 p) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}

TEST(HealthNotice, StandsOnItsOwnBackgroundWithReadableText) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  // Nothing listens there: the notice shows before any answer matters.
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  ASSERT_NE(game.form(), nullptr);
  game.Frames(2);
  ASSERT_TRUE(GameStart::Shown(game.form()->JKGG));
  ASSERT_TRUE(game.form()->screen);

  engine::RgbaImage withForm, withoutForm;
  game.form()->screen->SetActive(true);
  ASSERT_TRUE(engine::RenderScene(game.engine(), 540, 960, withForm));
  game.form()->screen->SetActive(false);
  ASSERT_TRUE(engine::RenderScene(game.engine(), 540, 960, withoutForm));
  // The form behind the notice changes no pixel of the picture.
  EXPECT_EQ(withForm.pixels, withoutForm.pixels);

  // The background is what the corners show; the text is the darkest ink on it.
  const engine::Rgba8 background = withForm.At(2, 2);
  double darkest = Luminance(background);
  for (int y = 0; y < withForm.height; ++y)
    for (int x = 0; x < withForm.width; ++x) darkest = std::min(darkest, Luminance(withForm.At(x, y)));
  const double contrast = (Luminance(background) + 0.05) / (darkest + 0.05);
  EXPECT_GE(contrast, 4.5);
}

}  // namespace

// The splash between the identity check and the start screen waits two seconds: it shows
// the game's name on the sky from its first frame, never a black window.
TEST(Splash, ShowsTheGamesNameFromItsFirstFrameUntilTheStartScreen) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  game.engine().LoadSceneNow("LogoScene");
  for (int frame = 0; frame < 3; ++frame) {
    game.Frames(1);
    engine::RgbaImage picture;
    ASSERT_TRUE(engine::RenderScene(game.engine(), 270, 480, picture));
    // Nothing black (an undrawn screen), and the name in its deep blue ink on the sky.
    int black = 0, ink = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const engine::Rgba8 p = picture.At(x, y);
        black += p.r < 12 && p.g < 12 && p.b < 12;
        ink += p.b > 60 && p.b < 120 && p.r < 50 && p.g < 80;
      }
    }
    EXPECT_EQ(black, 0) << "frame " << frame;
    EXPECT_GT(ink, 500) << "frame " << frame;
  }
  game.RunUntilTime(game.time() + 2.5);
  EXPECT_EQ(game.scene(), "Scene1");
}

// A stored minor meets the curfew board once the notice has gone, while the identity scene has
// nothing left to draw behind it and the game has not loaded yet: it stands on its own sky then,
// not on black, and looks the same when the game comes up behind it.
TEST(CurfewBoard, StandsOnItsOwnSkyFromItsFirstFrameToTheGame) {
  engine::ScopedPrefs prefs;
  engine::Prefs::SetInt("UnderAge", 2);
  GameResources resources;
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  game.RunUntilTime(IDVerificantion::kNoticeSeconds + 0.25);
  ASSERT_NE(game.timers(), nullptr);
  ASSERT_TRUE(GameStart::Shown(game.timers()->CurfewBoard));
  std::vector<std::uint8_t> first;
  for (const double at : {0.25, 3.0, IDVerificantion::kMinorHandOverSeconds + 2.5}) {
    game.RunUntilTime(IDVerificantion::kNoticeSeconds + at);
    engine::RgbaImage picture;
    ASSERT_TRUE(engine::RenderScene(game.engine(), 270, 480, picture));
    int black = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const engine::Rgba8 p = picture.At(x, y);
        black += p.r < 12 && p.g < 12 && p.b < 12;
      }
    }
    EXPECT_LT(black, picture.width * picture.height / 100) << "at " << at << " s on " << game.scene();
    if (first.empty()) first = picture.pixels;
    EXPECT_EQ(picture.pixels, first) << "the board changed with the scene behind it, at " << at << " s";
  }
  EXPECT_EQ(game.scene(), "Scene1");
}
