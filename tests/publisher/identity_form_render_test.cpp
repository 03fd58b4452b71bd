// The identity form drawn off screen: what is typed into the number field stays on one line
// inside its frame, even when the player types or pastes far more than an identity number.

#include "game_start.h"

#include "engine/present/screenshot.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(IdentityForm, ALongTypedNumberStaysInsideItsField) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  // Nothing listens there: nothing is sent in this test.
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  game.RunUntilTime(3.0 + GameStart::kDt);  // past the start notice
  IDVerificantion& form = *game.form();
  form.idInput->SetText(std::string(40, '8'));
  game.Frames(1);
  // Longer than any identity number, so a number typed too long still meets the length check.
  EXPECT_GT(form.idInput->length(), 18u);

  constexpr int kWidth = 540, kHeight = 960;
  engine::Engine& engine = game.engine();
  engine.SetScreenSize(kWidth, kHeight);
  engine::RgbaImage with, without;
  ASSERT_TRUE(engine::RenderScene(engine, kWidth, kHeight, with));
  engine::ui::Text& text = *form.idInput->textComponent;
  text.SetEnabled(false);
  ASSERT_TRUE(engine::RenderScene(engine, kWidth, kHeight, without));
  text.SetEnabled(true);

  engine::ui::RectTransform::InvalidateLayouts();
  const engine::ui::Rect field = form.idInput->GetComponent<engine::ui::RectTransform>()->screenRect();
  int inside = 0, outside = 0, top = kHeight, bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const engine::Rgba8 a = with.At(x, y), b = without.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
      const float sx = static_cast<float>(x) + 0.5f, sy = static_cast<float>(kHeight - y) - 0.5f;
      const bool in = sx >= field.min.x && sx <= field.max.x && sy >= field.min.y && sy <= field.max.y;
      (in ? inside : outside) += 1;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GT(inside, 0);  // the digits show
  EXPECT_EQ(outside, 0);
  // One line: the digits stand no taller than the text's size (in screen pixels).
  const float lineHeight = static_cast<float>(text.fontSize) * kWidth / 1080.0f;
  EXPECT_LE(static_cast<float>(bottom - top + 1), lineHeight);
}

}  // namespace
