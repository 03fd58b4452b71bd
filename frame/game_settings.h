#pragma once
// The settings panel of the level scene: the sound-effects and music toggles (stored,
// and applied to the mixer at once), closing the panel and the progress reset, asked first.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <functional>
#include <string>

class GameSettings : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> soundsImage, musicImage;
  engine::Ref<engine::ui::Text> soundsText, musicText;
  // Sprite names; the "on" picture shows while the sound is on.
  std::string soundsOnSprite, soundsOffSprite, musicOnSprite, musicOffSprite;
  engine::Ref<engine::AudioSource> click;
  // What the scene around the panel does when the toggles change the sound and when the
  // panel closes (the level run applies the mixer settings and fades the panel out). Set
  // by the scene's builder: the level run is a floor above this one.
  std::function<void()> soundChanged, closed;

  // Button handlers.
  void SoundsClicked();
  void MusicClicked();
  void CloseSettings();
  // Asks first, in the game's dialog; once the player confirms, deletes every stored setting and
  // runs onProgressReset. Without a dialog to ask in, nothing is deleted.
  void ResetProgress();
  // Set by the scene: what follows a confirmed reset. The managers still hold what they read
  // before it, so the game starts again the way a new player's does.
  std::function<void()> onProgressReset;

  // Shows the stored toggles and applies them to the mixer.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  // The device back key closes the panel.
  void Update() override;

 private:
  void PlayClick();
};
