/*
 * Switches between two music sources by activating one's object and deactivating the other's, with
 * one remembered pitch for both.
 */
#include "frame/music_manager.h"

#include "engine/core/log.h"

void MusicManager::SetPitch(float value) {
  pitch_ = value;
  if (music) music->SetPitch(value);
  if (fogmusic) fogmusic->SetPitch(value);
}

void MusicManager::LevelStarted(bool fog) {
  engine::AudioSource* chosen = fog ? fogmusic.get() : music.get();
  engine::AudioSource* other = fog ? music.get() : fogmusic.get();
  if (!chosen) {
    engine::Log::Warning(std::string("MusicManager has no ") + (fog ? "fog" : "normal") +
                         " music source; its template is incomplete");
    // Leaves before the other source is touched, so music already playing is not silenced for a
    // missing one.
    return;
  }
  if (chosen->gameObject()->activeSelf()) return;
  if (other) other->gameObject()->SetActive(false);
  chosen->gameObject()->SetActive(true);
  chosen->SetPitch(pitch_);
  chosen->Play();
}
