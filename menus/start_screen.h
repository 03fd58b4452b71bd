#pragma once
// The main menu panel of the level scene: the level Play starts, the bird preview in the
// worn skin with its weapon, the skins button's bird, the daily-prize icon that lights up
// while a prize waits, the buttons to every other panel, and the quit question on the
// back key.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <functional>
#include <string_view>

class StartScreen : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::ui::Text> level;
  engine::Ref<engine::SkeletonAnimation> bird;        // the preview
  engine::Ref<engine::SkeletonAnimation> birdButton;  // on the skins button
  engine::Ref<engine::SkeletonAnimation> logo;        // scene art; not driven here
  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::AudioSource> shot;
  engine::Ref<engine::SkeletonAnimation> dailyBonus;  // the daily-prize button's icon
  // Which of the icon's two animations plays (true: a prize can be collected).
  bool dailyBonusActive = false;

  // How many worms the daily prize holds now (0: none waiting). Unset, the online
  // manager is asked.
  static inline std::function<int32_t()> rewardSize;

  // ---- bound to the panel's buttons
  void Play();
  void OpenLevels();
  void OpenSkins();
  void OpenSettings();
  void OpenModes();
  void OpenDailyBonus();
  void CloseUpdate();
  void ShowCloseDialogAndroid();
  // Dresses the preview in a one-off skin: the pigeon's body in army colours.
  void ChangeClothes();
  // For the preview's animation events: a "shot" plays the shot sound.
  void HandleEvent(std::string_view eventName);

  // The preview's idle by weapon: the gun or knife idle, or one of the beak's two at random.
  static std::string_view PreviewAnimation(int32_t weaponType);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Sequence DailyBonusSequence();
  void RefreshDailyBonus();
  void PlayClick();
  // Every button leaves through a fade; a second press during it would fade twice.
  bool Leaving();

  engine::SequenceSlot dailyBonusSequence_;
  bool leaving_ = false;
};
