/*
 * Checks that Escape clicks a button that carries a BackKey, and that it does so only while the
 * button is active and interactable. One scene is used throughout: each obstacle is put up, tried
 * with a key press and taken away before the next, while a running count shows whether a click got
 * through.
 */
#include "engine/ui/back_key.h"

#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

// The back key presses a marked button once per press, and only while a tap could.
TEST(BackKey, PressesItsButtonOnlyWhileItShowsAndCanBePressed) {
  Engine engine{test::FixedScreen(1080, 1920)};
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* panel = test::MakeElement("Panel", canvas, {});
  GameObject* close = test::MakeImage("Close", panel, {});
  auto* button = close->AddComponent<Button>();
  close->AddComponent<BackKey>();
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  // A second button without a BackKey shows that Escape reaches marked buttons only.
  GameObject* plain = test::MakeImage("Plain", panel, {});
  int plainPresses = 0;
  plain->AddComponent<Button>()->onClick.AddListener([&] { ++plainPresses; });

  test::Press(engine, Key::Escape);
  EXPECT_EQ(presses, 1);  // held over two frames: still one press
  EXPECT_EQ(plainPresses, 0);
  button->interactable = false;
  test::Press(engine, Key::Escape);
  button->interactable = true;
  panel->AddComponent<CanvasGroup>()->interactable = false;
  test::Press(engine, Key::Escape);
  panel->GetComponent<CanvasGroup>()->interactable = true;
  panel->SetActive(false);
  test::Press(engine, Key::Escape);
  // One check covers all three blocked presses: button switched off, group switched off, panel
  // inactive.
  EXPECT_EQ(presses, 1);
  panel->SetActive(true);
  test::Press(engine, Key::Return);
  EXPECT_EQ(presses, 1);
  // The count goes from 1 to 2, so the blocked presses were dropped and not saved up.
  test::Press(engine, Key::Escape);
  EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace engine::ui
