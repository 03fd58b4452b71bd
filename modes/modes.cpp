/*
 * Fills the panel with stored bests and their rank titles each time it is enabled, then waits for
 * one exit. Both mode buttons, the close button and the Escape key all pass through Leave, which
 * lets a single request reach Gameplay per showing.
 */
#include "modes/modes.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "menus/lang_mgr.h"

#include <algorithm>
#include <string>

std::string Modes::RankTitle(int32_t best, std::span<const int32_t> thresholds,
                             std::span<const std::string> names) {
  std::string title;
  const size_t ranks = std::min(thresholds.size(), names.size());
  for (size_t i = 0; i < ranks; ++i) {
    // The loop keeps going after a match, so a later threshold overrides an earlier one: with 10,
    // 50 and 100, a best of 60 ends on the second name.
    if (best >= thresholds[i]) title = names[i];
  }
  return title;
}

void Modes::Refresh() {
  // Leave sets this flag and does not clear it, so without the reset a reopened panel would ignore
  // every exit.
  leaving_ = false;
  if (feedingLevelValues.size() != levelNames.size() || footballLevelValues.size() != levelNames.size()) {
    engine::Log::Warning("the modes panel has " + std::to_string(levelNames.size()) + " rank titles for " +
                         std::to_string(feedingLevelValues.size()) + " feeding and " +
                         std::to_string(footballLevelValues.size()) +
                         " football thresholds; ranks without both are left out");
  }
  auto fill = [this](const saved::IntKey& key, const std::vector<int32_t>& thresholds,
                     const engine::Ref<engine::ui::Text>& scoreText,
                     const engine::Ref<engine::ui::Text>& levelText) {
    const int32_t best = saved::Get(key);
    if (scoreText) scoreText->text = std::to_string(best);
    const std::string title = RankTitle(best, thresholds, levelNames);
    // Titles are English keys, shown in the player's language.
    if (levelText) levelText->text = title.empty() ? title : LangMgr::Instance().getWord(title);
  };
  fill(saved::feedingScore, feedingLevelValues, feedingScoreText, feedingLevelText);
  fill(saved::footballScore, footballLevelValues, footballScoreText, footballLevelText);
}

void Modes::PlayClick() {
  if (click) click->Play();
}

void Modes::Leave(void (*go)(Gameplay&)) {
  Gameplay* gameplay = Gameplay::Instance();
  // Checked before the flag is set, so a press while there is no Gameplay does not use up the one
  // exit.
  if (leaving_ || !gameplay) return;
  leaving_ = true;
  PlayClick();
  go(*gameplay);
}

void Modes::StartFeeding() {
  Leave([](Gameplay& g) { g.Restart(RT_Feeding); });
}
void Modes::StartFootball() {
  Leave([](Gameplay& g) { g.Restart(RT_Football); });
}
void Modes::CloseModes() {
  Leave([](Gameplay& g) { g.CloseModes(); });
}

void Modes::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseModes();
}
