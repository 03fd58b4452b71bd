/*
 * Reads the Football instance each frame and shows either the score or the balance gauge,
 * depending on its state. The best-score line stays hidden from Start until Fail fills it.
 */
#include "modes/football_hud.h"

#include "modes/football.h"

#include <string>

void FootballHud::Start() {
  if (bestScore) bestScore->gameObject()->SetActive(false);
}

void FootballHud::Fail(const std::string& recordText) {
  if (!bestScore) return;
  bestScore->text = recordText;
  bestScore->gameObject()->SetActive(true);
}

void FootballHud::Update() {
  const Football* football = Football::Instance();
  if (!football) return;
  const bool balancing = football->GetState() == FS_Balance;
  if (balanceHolder && balanceHolder->activeSelf() != balancing) balanceHolder->SetActive(balancing);
  if (score) {
    if (score->gameObject()->activeSelf() == balancing) score->gameObject()->SetActive(!balancing);
    // shownScore_ starts at -1, so a first score of 0 is still written.
    if (football->GetScore() != shownScore_) {
      shownScore_ = football->GetScore();
      score->text = std::to_string(shownScore_);
    }
  }
  if (balanceBall) {
    const engine::Vector2 at = balanceBall->anchoredPosition();
    // A balance position of -0.5 puts the marker at x = -125; its height is kept.
    balanceBall->SetAnchoredPosition({football->GetBalancePosition() * kGaugeReach, at.y});
  }
}
