#pragma once
// The in-level display: level number, the draining star clock, the power-up bar, the
// first-level tap hint, the start-of-level tutorial, the win and failure banners, the
// pause menu with its exits, and the revive offer after a near miss.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/level.h"

#include <cstdint>

class Hud : public engine::Component {
 public:
  // How long the revive offer waits for an answer, in game seconds.
  static constexpr double kReviveOfferLength = 5.0;
  // Taps in the tutorial's first half second are not taken as the dismissal.
  static constexpr double kTutorialGuard = 0.5;
  static constexpr float kTutorialLength = 8.267f;  // seconds, one lesson
  static constexpr double kTutorialDisappear = 0.5333;

  int32_t currentlyStars = 3;  // stars the star clock grants now

  // ---- scene references
  engine::Ref<engine::ui::Animator> completed, failed;
  engine::Ref<engine::GameObject> pauseMenu;
  engine::Ref<engine::SkeletonAnimation> birdButton;
  engine::Ref<engine::ui::Text> level;
  engine::Ref<engine::GameObject> revive;
  engine::Ref<engine::SkeletonAnimation> tutorial;
  engine::Ref<engine::GameObject> tap;
  engine::Ref<engine::AudioSource> tutorialSoundGood, tutorialSoundBad;
  engine::Ref<engine::GameObject> tapToContinue;
  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::ui::Animator> starsAnimator;
  engine::Ref<engine::ui::Image> star2, star3;  // fills show the time left for them
  engine::Ref<engine::AudioSource> error_;
  engine::Ref<engine::GameObject> powerupBar;
  engine::Ref<engine::ui::Image> color, ice, fire;

  // ---- banners
  void Completed();
  void Failed();

  // ---- pause menu and its exits
  void Pause();
  void UnPause();
  void MyBirds();
  void Levels();
  void Home();

  // ---- revive offer
  void ShowRevive();
  void SkipRevive();
  void Revive();
  void ReviveCallback(bool success);

  // The start-of-level tutorial; the level run waits for its end before the bird flies in.
  engine::Sequence ShowTutorial(TutorialType tutorialType);

  // ---- driven by the level run each frame
  void SetTapVisible(bool visible);
  void SetStarsProgress(int32_t stars, float progress);
  void SetPowerups(float colorProgress, float iceProgress, float fireProgress);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Sequence ReviveTimeout();

  engine::SequenceSlot reviveTimer_;
};
