/*
 * Looks up the clip by name on each play and remembers only the voice last started by Play, which
 * Stop, isPlaying and the setters act on. One-shots are not remembered, so Stop leaves them
 * running. Without an audio system, plays are still counted and the setters still store their
 * values.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace engine {

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  ++playCount_;
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  // Restarting fades the previous voice out under the new one instead of leaving both playing.
  if (voice_.IsValid()) audio->mixer().Stop(voice_);
  auto c = audio->Clip(clip);
  if (!c) return;
  voice_ = audio->mixer().Play(std::move(c), group, VoiceDef{volume, pitch, loop, 0});
}

void AudioSource::PlayOneShot() {
  ++playCount_;
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  if (auto c = audio->Clip(clip)) audio->mixer().PlayOneShot(std::move(c), group, volume);
}

void AudioSource::Stop() {
  AudioSystem* audio = AudioSystem::Current();
  if (audio && voice_.IsValid()) audio->mixer().Stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() {
  AudioSystem* audio = AudioSystem::Current();
  return audio && voice_.IsValid() && audio->mixer().IsPlaying(voice_);
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (AudioSystem* audio = AudioSystem::Current(); audio && voice_.IsValid())
    audio->mixer().SetPitch(voice_, p);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (AudioSystem* audio = AudioSystem::Current(); audio && voice_.IsValid())
    audio->mixer().SetVolume(voice_, v);
}

}  // namespace engine
