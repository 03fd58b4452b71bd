#include "frame/game_settings.h"

#include "engine/core/input.h"
#include "frame/saved_state.h"

namespace {

// Stored toggles read as on when absent or 1; anything else (0, or a damaged value)
// is off, the same reading the mixer volumes get.
bool IsOn(const saved::IntKey& key) { return !saved::Has(key) || saved::Get(key) == 1; }

void Toggle(const saved::IntKey& key) {
  saved::Set(key, IsOn(key) ? 0 : 1);
  saved::WriteToDisk();
}

// The label names the action the toggle offers: while a sound is on it reads "off".
void Show(engine::ui::Image* image, engine::ui::Text* text, bool on, const std::string& onSprite,
          const std::string& offSprite, const char* offLabel, const char* onLabel) {
  if (image) image->sprite = on ? onSprite : offSprite;
  if (text) text->text = on ? offLabel : onLabel;
}

}  // namespace

void GameSettings::Refresh() {
  Show(soundsImage.get(), soundsText.get(), IsOn(saved::shotsOn), soundsOnSprite, soundsOffSprite, "声音 关",
       "声音 开");
  Show(musicImage.get(), musicText.get(), IsOn(saved::musicOn), musicOnSprite, musicOffSprite, "音乐 关",
       "音乐 开");
  if (soundChanged) soundChanged();
}

void GameSettings::SoundsClicked() {
  PlayClick();
  Toggle(saved::shotsOn);
  Refresh();
}

void GameSettings::MusicClicked() {
  PlayClick();
  Toggle(saved::musicOn);
  Refresh();
}

void GameSettings::CloseSettings() {
  PlayClick();
  if (closed) closed();
}

void GameSettings::ResetProgress() {
  saved::DeleteAll();
  saved::WriteToDisk();
}

void GameSettings::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseSettings();
}

void GameSettings::PlayClick() {
  if (click) click->Play();
}
