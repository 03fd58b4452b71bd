#include "frame/game_settings.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "frame/dialogs.h"
#include "frame/saved_state.h"

namespace {

// The reset deletes everything at once and for good, so the question says so plainly.
constexpr const char* kResetTitle = "删除全部进度";
constexpr const char* kResetMessage = "确定删除全部进度吗？\n关卡、星星、小鸟和金币\n都会被清除，无法恢复。";
constexpr const char* kResetAction = "全部删除";
constexpr const char* kResetCancel = "取消";

bool DialogShowing() {
  const Dialogs* dialogs = Dialogs::Current();
  return dialogs && dialogs->IsShowing();
}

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
  PlayClick();
  Dialogs* dialogs = Dialogs::Current();
  if (!dialogs) {
    engine::Log::Warning("progress reset not asked, nothing deleted: this scene has no dialogs");
    return;
  }
  Dialogs::Request ask{kResetTitle, kResetMessage, kResetAction, nullptr, kResetCancel, true};
  // By value: the start-over may take this panel's scene away.
  ask.onAction = [then = onProgressReset] {
    engine::Log::Info("progress reset: every stored setting deleted");
    saved::DeleteAll();
    // A reset is meant: a power cut must not bring the old progress back.
    saved::WriteToDiskAndSync();
    if (then) then();
  };
  dialogs->Show(std::move(ask));
}

void GameSettings::Update() {
  // The back key answers the question over the panel first.
  if (DialogShowing()) return;
  if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseSettings();
}

void GameSettings::PlayClick() {
  if (click) click->Play();
}
