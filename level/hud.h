#pragma once
// The in-level display. Minimal stand-in to be filled in (texts, star pictures and their
// animations, pause menu, tutorial pictures and voices, the revive timer): it keeps the
// state the level run drives so the run can be played without the real panel.

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/animator.h"
#include "level/level.h"

#include <cstdint>

class Hud : public engine::Component {
 public:
  engine::Ref<engine::ui::Animator> completed, failed;
  engine::Ref<engine::GameObject> revive, tap, powerupBar;
  int32_t currentlyStars = 3;
  float star2Fill = 1, star3Fill = 1;

  void Completed() {
    if (completed) completed->Play("Base Layer.Completed");
  }
  void Failed() {
    if (failed) failed->Play("Base Layer.Completed");
  }
  void ShowRevive() {
    if (revive) revive->SetActive(true);
  }
  void SetTapVisible(bool visible) {
    if (tap) tap->SetActive(visible);
  }
  void SetStarsProgress(int32_t stars, float progress) {
    currentlyStars = stars;
    if (stars == 3) star3Fill = progress;
    if (stars == 2) star2Fill = progress;
  }
  void SetPowerups(float colorProgress, float iceProgress, float fireProgress) {
    if (powerupBar) powerupBar->SetActive(colorProgress > 0 || iceProgress > 0 || fireProgress > 0);
  }
  // The start-of-level tutorial; the stand-in ends at once.
  engine::Sequence ShowTutorial(TutorialType /*tutorialType*/) { co_return; }
};
