#pragma once
// The modes panel of the level scene: the best score of each extra mode with the rank title
// it has earned, the ways into both modes, and the way back to the start screen.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Gameplay;

class Modes : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::ui::Text> feedingScoreText, feedingLevelText;
  std::vector<int32_t> feedingLevelValues;  // thresholds, in the order of levelNames
  engine::Ref<engine::ui::Text> footballScoreText, footballLevelText;
  std::vector<int32_t> footballLevelValues;
  std::vector<std::string> levelNames;  // rank titles, shared by both modes

  // The title a best score earns: the name of the last threshold it reaches, in list order
  // ("" when it reaches none). Thresholds without a name are not counted.
  static std::string RankTitle(int32_t best, std::span<const int32_t> thresholds,
                               std::span<const std::string> names);

  // Button handlers.
  void StartFeeding();
  void StartFootball();
  void CloseModes();

  // Shows the stored bests and their titles.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  // The device back key closes the panel.
  void Update() override;

 private:
  void PlayClick();
  // Once per showing of the panel: clicks and goes where `go` sends the level run.
  void Leave(void (*go)(Gameplay&));
  bool leaving_ = false;  // a second press during the fade out would queue a second exit
};
