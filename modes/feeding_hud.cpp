/*
 * Polls the score each frame but has combo levels pushed in through Combo, and replays an
 * animation only when the value differs from the one shown. Button presses go on to the Feeding
 * instance and do nothing when there is none.
 */
#include "modes/feeding_hud.h"

#include "modes/feeding.h"

#include <algorithm>
#include <string>

namespace {

void PlayState(const engine::Ref<engine::ui::Text>& text, const std::string& state) {
  if (!text) return;
  if (auto* animator = text->GetComponent<engine::ui::Animator>()) animator->Play(state);
}

}  // namespace

void FeedingHud::Combo(int32_t level) {
  if (level == currentComboLevel) return;
  // Only the animation is capped: level 11 plays Combo8 while the text reads COMBO 11.
  PlayState(combo, "Base Layer.Combo" + std::to_string(std::clamp(level, 0, kTopComboState)));
  if (combo) combo->text = "COMBO " + std::to_string(level);
  currentComboLevel = level;
}

void FeedingHud::Shoot() {
  if (Feeding* feeding = Feeding::Instance()) feeding->Shoot();
}

void FeedingHud::Home() {
  if (Feeding* feeding = Feeding::Instance()) feeding->Restart(RT_None);
}

void FeedingHud::Update() {
  const Feeding* feeding = Feeding::Instance();
  if (!feeding || feeding->GetScore() == currentScore) return;
  currentScore = feeding->GetScore();
  if (scoreText) scoreText->text = std::to_string(currentScore);
  PlayState(scoreText, "Base Layer.FeedScoreAdded");
}
