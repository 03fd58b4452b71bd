#pragma once
// The headless backend: mixes nothing, but moves every voice on with the time it
// is given, so one-shots end and loops wrap just as they would on a device.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
 public:
  // If another backend already drives the mixer, this one logs an error and does nothing.
  explicit SilentAudioBackend(AudioMixer& mixer);
  ~SilentAudioBackend() override;
  SilentAudioBackend(const SilentAudioBackend&) = delete;
  SilentAudioBackend& operator=(const SilentAudioBackend&) = delete;

  std::string_view Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  void Advance(double seconds) override;

 private:
  AudioMixer& mixer_;
  bool attached_;
  double pendingFrames_ = 0.0;  // the fraction of a frame carried to the next call
};

}  // namespace engine
