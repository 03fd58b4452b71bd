/*
 * Sets up the level scene from saved state: frame rate, current level, stars per level, and which
 * screen opens first. The level number and stars are loaded before a screen is chosen, so a
 * restart straight into play starts from restored values. The sound switches are then applied to
 * the mixer as volumes.
 */
#include "level/gameplay.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/saved_state.h"
#include "level/gameplay_parts.h"

#include <algorithm>

using namespace gameplay_parts;

namespace {

// In decibels 0 leaves the sound unchanged, while -80 cuts its amplitude to one ten-thousandth.
constexpr float kSilentDecibels = -80.0f;

}  // namespace

// ---- scene start -------------------------------------------------------------------------------

void Gameplay::Awake() { engine::Application::SetTargetFrameRate(60); }

void Gameplay::Start() {
  StartSequence(FadeInSequence());
  SetShown(moneyBar, true);
  // Must be read before the flag is set further down, which happens on every start. A player
  // without saved stars therefore never gets the update screen later.
  const bool updateDue = saved::Has(saved::stars) && !saved::Has(saved::update04Shown);

  currentLevelNumber = saved::Get(saved::currentLevelNumber);
  lastLevelUnlocked = saved::Get(saved::lastLevelUnlocked);
  if (currentLevelNumber < 0 || currentLevelNumber >= levelsCount) {
    engine::Log::Warning("stored currentLevelNumber " + std::to_string(currentLevelNumber) +
                         " is outside 0..259; using the last unlocked level instead");
    currentLevelNumber = std::clamp(lastLevelUnlocked, 0, levelsCount - 1);
  }
  MainManager* main = MainManager::GetInstance();
  currentRestartType = main ? main->GetCurrentRestartType() : RT_None;
  // Entering the scene any other way than to play selects the furthest unlocked level.
  if (currentRestartType != RT_Gameplay) SetLevelNumber(std::clamp(lastLevelUnlocked, 0, levelsCount - 1));

  const std::string stored = saved::Get(saved::stars);
  bool badDigit = false;
  for (int32_t i = 0; i < levelsCount; ++i) {
    // A stored string shorter than the level count is accepted without a warning: "3120" gives 3,
    // 1, 2 and 0 stars to the first four levels and 0 to the rest.
    const char c = static_cast<size_t>(i) < stored.size() ? stored[static_cast<size_t>(i)] : '0';
    if (c >= '0' && c <= '3') {
      stars[static_cast<size_t>(i)] = c - '0';
    } else {
      stars[static_cast<size_t>(i)] = 0;
      badDigit = true;
    }
  }
  if (badDigit)
    engine::Log::Warning("stored stars hold characters other than 0 to 3; those levels read as 0 stars");

  // The update screen takes precedence over the restart type, even over a restart into play.
  if (updateDue) {
    SetShown(startScreen, false);
    SetShown(updateScreen, true);
  } else {
    switch (currentRestartType) {
      case RT_Skins:
        SetShown(startScreen, false);
        SetShown(skins, true);
        break;
      case RT_Gameplay:
        PlayAction();
        break;
      case RT_Levels:
        SetShown(startScreen, false);
        SetShown(levelScreen, true);
        break;
      default:
        SetShown(startScreen, true);
        break;
    }
  }
  saved::Set(saved::update04Shown, 1);
  UpdateSoundSettings();
  isWormGold = RollGoldWorm();
}

void Gameplay::UpdateSoundSettings() {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (!audio) return;
  engine::AudioMixer& mixer = audio->mixer();
  // Absent and 1 both mean on.
  auto decibels = [](const saved::IntKey& key) { return saved::Get(key) != 1 ? kSilentDecibels : 0.0f; };
  mixer.SetFloat("ShotsVolume", decibels(saved::shotsOn));
  mixer.SetFloat("MusicVolume", decibels(saved::musicOn));
}
