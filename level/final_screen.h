#pragma once
// The level end screen that replaces the HUD when a level ends: on a win the dancing
// bird, the stars lighting up one by one, the next level, a retry and the share reward;
// on a failure the sad bird, a retry and a rewarded video that skips the level.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

#include <array>
#include <cstdint>

class FinalScreen : public engine::Component {
 public:
  static constexpr int32_t kShareReward = 10;       // coins, given once ever
  static constexpr double kStarShowDelay = 0.5025;  // seconds before the first new star
  static constexpr double kStarHalfStep = 0.3;      // seconds, twice per star

  // ---- scene references
  engine::Ref<engine::ui::Text> levelFailed, failed, levelCompleted, completed;
  engine::Ref<engine::SkeletonAnimation> bird, birdButton;
  engine::Ref<engine::GameObject> restartButtonFail, restartButtonWin, continueButton, skipButton;
  engine::Ref<engine::GameObject> backLoser, backWinner;
  std::array<engine::Ref<engine::SkeletonAnimation>, 3> stars, glows;
  engine::Ref<engine::AudioSource> click, blink;
  engine::Ref<engine::GameObject> shareButton;
  engine::Ref<engine::SkeletonAnimation> shareAnimation;

  bool isFailScreen = false;

  // Builds the screen. On a win `starsNow` is the level's best after saving; on a
  // failure both counts are the stored stars.
  void Init(bool isFail, int32_t starsBefore, int32_t starsNow);

  void Continue();
  void Restart();
  void MainMenu();
  void Skins();
  void SkipTapped();
  void VideoSkipCallback(bool success);
  void ShareTapped();
  // There is no rating prompt in this edition.
  void CallShowRateUs() {}

 protected:
  void Update() override;

 private:
  engine::Sequence StarShow(int32_t from, int32_t to);
  engine::Sequence ShareReward();
  bool SkipAllowed() const;

  engine::SequenceSlot starShow_;
  engine::SequenceSlot shareReward_;
  // A skip video answered (either way) takes the skip button away for this screen.
  bool skipAnswered_ = false;
};
