#pragma once
// The main menu panel of the level scene. Minimal stand-in to be filled in (the bird
// preview, the skins button's bird, the daily-prize icon, the quit dialog, the other
// buttons): it shows the level that Play starts, starts it, and opens the level list.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

class StartScreen : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> level;
  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::SkeletonAnimation> dailyBonus;  // the daily-prize button's icon
  bool dailyBonusActive = false;  // the icon plays its lit loop; kept while the panel is hidden

  void Play();
  void OpenLevels();
  void OpenDailyBonus();

 protected:
  void OnEnable() override;

 private:
  // Once a second, lights the icon while a daily prize is waiting and puts it out after.
  engine::Sequence DailyBonusIndicator();

  // Play fades out first; a second press during the fade would build a second level.
  bool playPressed_ = false;
};
