/*
 * Steps an engine with a fixed frame time by hand and compares what the fader and canvas groups
 * report after each change. The fade is recorded as one alpha per frame, so its timing can be
 * checked as a list. The pointer test asks the dispatcher what lies under one screen point as the
 * fader's alpha changes. The last test follows alpha from nested groups into an image's effective
 * colour.
 */
#include "engine/ui/screen_fader.h"

#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_dispatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::ui {
namespace {

TEST(ScreenFader, FadesOutRunsTheActionOnceAndFadesBack) {
  Engine engine(test::FixedScreen(1080, 1920, 0.05));
  GameObject* canvas = test::MakeCanvas("Canvas");
  ScreenFader* fader = ScreenFader::Create(canvas->transform());
  engine.Step();
  std::vector<float> alphas;
  int actions = 0;
  size_t actionFrame = 0;
  fader->FadeOutIn(0.25f, [&] {
    ++actions;
    // The sample for a frame is pushed after its Step, so a size of 5 means the action ran inside
    // the sixth Step.
    actionFrame = alphas.size();
  });
  // The fade needs eleven frames; the other four would reveal a second action or an alpha that
  // leaves 0.
  for (int i = 0; i < 15; ++i) {
    engine.Step();
    alphas.push_back(fader->alpha());
  }
  // Started between frames, the next frame already counts: five 0.05 s steps up,
  // the action in the frame after the fade reached black, then five steps back.
  const std::vector<float> want = {0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0, 0, 0, 0, 0};
  ASSERT_EQ(alphas.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(alphas[i], want[i], 1e-4f) << i;
  EXPECT_EQ(actionFrame, 5u);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(fader->isFading());
}

TEST(ScreenFader, StopsThePointerOnlyWhileItShows) {
  Engine engine(test::FixedScreen(1080, 1920, 0.1));
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* button = test::MakeImage("B", canvas, {});
  button->AddComponent<Button>();
  ScreenFader* fader = ScreenFader::Create(canvas->transform());
  // The point is the middle of the canvas, where the default RectSpec centres the button.
  EXPECT_EQ(PointerDispatcher::Raycast({540, 960}), button);
  fader->SetAlpha(0.5f);
  EXPECT_EQ(PointerDispatcher::Raycast({540, 960}), fader->gameObject());
  fader->SetAlpha(0);
  EXPECT_EQ(PointerDispatcher::Raycast({540, 960}), button);
}

TEST(CanvasGroup, AlphaMultipliesDownTheTree) {
  Engine engine(test::FixedScreen(1080, 1920));
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* panel = test::MakeElement("Panel", canvas, {});
  GameObject* leaf = test::MakeImage("Leaf", panel, {});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  leaf->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* image = leaf->GetComponent<Image>();
  image->color.a = 0.8f;
  // 0.8 * 0.5 * 0.5 = 0.2; with the panel's group disabled below, only the leaf's half remains:
  // 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(image->EffectiveColor().a, 0.2f, 1e-6f);
  panel->GetComponent<CanvasGroup>()->SetEnabled(false);
  EXPECT_NEAR(image->EffectiveColor().a, 0.4f, 1e-6f);
}

}  // namespace
}  // namespace engine::ui
