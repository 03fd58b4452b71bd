#pragma once
// Plays a mixer on the default sound device through SDL's audio callback, which
// runs on SDL's audio thread and only calls AudioMixer::Render.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

#include <cstdint>
#include <memory>

namespace engine {

struct SdlAudioBackendDef {
  int bufferFrames = 512;  // per callback: about 11 ms at 48 kHz
  // SDL's "dummy" and "disk" drivers reach no speaker; by default they count as no
  // device and the silent backend is used, so sound keeps game time. Tests of the
  // callback path let them through.
  bool acceptSilentDrivers = false;
};

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default device, or, when there is none (no sound card, a silent
  // driver, the mixer already driven), logs a warning and returns the silent
  // backend. Never fails.
  static std::unique_ptr<AudioBackend> Open(AudioMixer& mixer, const SdlAudioBackendDef& def = {});
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string_view Name() const override { return "sdl"; }
  bool IsSilent() const override { return false; }
  void Advance(double seconds) override;

 private:
  SdlAudioBackend(AudioMixer& mixer, uint32_t device) : mixer_(mixer), device_(device) {}
  static void Callback(void* user, uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  uint32_t device_;  // SDL_AudioDeviceID
};

}  // namespace engine
