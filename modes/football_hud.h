#pragma once
// The Football display: the score while the ball flies, the balance gauge while it sits on the
// bird's head, and the best score (or the news of a record) once the ball is down.

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <string>

class FootballHud : public engine::Component {
 public:
  // How far the gauge's marker moves either way for a ball fully rolled off, canvas units.
  static constexpr float kGaugeReach = 250;

  engine::Ref<engine::GameObject> balanceHolder;
  engine::Ref<engine::ui::RectTransform> balanceBall;
  engine::Ref<engine::ui::Text> score, bestScore;

  // Shows the line about the best score at the end of a game.
  void Fail(const std::string& recordText);

 protected:
  void Start() override;
  void Update() override;

 private:
  int shownScore_ = -1;  // the text is rebuilt only when the score moves
};
