#pragma once
// A sound on a scene object: a clip by name played through a mixer group, once
// or looping, with volume and pitch. Quiet (but still counting plays) when no
// audio system runs, so game logic behaves the same with and without sound.

#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"

#include <string>

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;
  std::string group = "Shots";
  float volume = 1, pitch = 1;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  // Plays the clip once more on top of whatever this source is playing.
  void PlayOneShot();
  void Stop();
  bool isPlaying();
  void SetPitch(float p);
  void SetVolume(float v);
  // How many times Play or PlayOneShot ran (what tests check a sound by).
  int playCount() const { return playCount_; }

 protected:
  void Awake() override;
  void OnDisable() override { Stop(); }

 private:
  VoiceHandle voice_;
  int playCount_ = 0;
};

}  // namespace engine
