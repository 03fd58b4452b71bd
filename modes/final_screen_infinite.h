#pragma once
// The feeding mode's result panel: record or not, the score, the last level's chicks
// dancing or sulking in the skins they wore, and the ways on: play again, home, skins, share.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>
#include <vector>

class PhotoLab;

class FinalScreenInfinite : public engine::Component {
 public:
  static constexpr int32_t kGroups = 6;  // bird groups for 1 to 6 chicks
  // The screen comes up while the player may still be tapping the fire button, whose place its
  // home button takes: its buttons fade in over this long and take no press before it ends.
  static constexpr float kTapGuardSeconds = 0.6f;

  engine::Ref<engine::GameObject> backLoser, backWinner, restartLoser, restartWinner;
  engine::Ref<engine::ui::Text> header, scoreText;
  // The header's colour on the record's light panel; on the other, dark one it is white.
  engine::Color headerOnRecord = engine::Color::black();
  engine::Ref<engine::SkeletonAnimation> shine;
  engine::Ref<engine::AudioSource> shineSound;
  // Entry k holds k + 1 bird figures.
  std::vector<engine::Ref<engine::GameObject>> birdHolders;
  engine::Ref<engine::SkeletonAnimation> birdButton;
  engine::Ref<engine::AudioSource> click;
  engine::Ref<PhotoLab> photoLab;
  engine::Ref<engine::ui::CanvasGroup> buttons;  // over every button of the screen

  int32_t score = 0;
  std::vector<std::string> skinNames;

  // The group shown for `count` chicks: -1 (none) for no chick, the sixth for more than six.
  static int32_t GroupFor(size_t count);
  void Init(bool isRecord, int32_t scoreBefore, int32_t currentScore,
            std::vector<std::string> currentSkinNames);
  void Restart();
  void Home();
  void Skins();
  void SharePhoto();
  // The text that goes with a shared picture.
  static std::string ShareText(int32_t score);
  // The buttons take presses (the guard after Init is over).
  bool ButtonsReady() const;

 private:
  engine::Sequence GuardButtons();
  engine::SequenceSlot guard_;
};
