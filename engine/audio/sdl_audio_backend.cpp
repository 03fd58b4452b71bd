#include "engine/audio/sdl_audio_backend.h"

#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/sinc_resampler.h"
#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

std::unique_ptr<AudioBackend> FallBack(AudioMixer& mixer, const std::string& why) {
  Log::Warning("audio: " + why + "; sound is silent for this run");
  return std::make_unique<SilentAudioBackend>(mixer);
}

}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::Open(AudioMixer& mixer, const SdlAudioBackendDef& def) {
  // Without a sound card ALSA writes a screenful of its own errors while SDL looks for
  // one; the one line below says what matters.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return FallBack(mixer, std::string("SDL audio did not start (") + SDL_GetError() + ")");
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string driverName = driver ? driver : "";
  if (!def.acceptSilentDrivers && (driverName == "dummy" || driverName == "disk")) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return FallBack(mixer, "SDL audio driver \"" + driverName + "\" has no sound device");
  }
  if (!mixer.AttachConsumer()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Log::Error("audio: the mixer already has a backend; no sound device is opened");
    return std::make_unique<SilentAudioBackend>(mixer);  // idle: it cannot claim the mixer either
  }

  // The resampler's table is made here, not on the audio thread at its first pitched voice. A
  // silent run never renders and never makes it.
  (void)SincResampler::Get();
  auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(mixer, 0));
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(def.bufferFrames, 64, 8192));
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really runs, so the
  // mixer always renders 48 kHz float stereo.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    const std::string error = SDL_GetError();
    mixer.DetachConsumer();
    backend.reset();  // must not close a device it never had
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return FallBack(mixer,
                    "no sound device could be opened with driver \"" + driverName + "\" (" + error + ")");
  }
  backend->device_ = device;
  Log::Info("audio: playing on driver \"" + driverName + "\" at " + std::to_string(kAudioSampleRate) +
            " Hz, " + std::to_string(have.samples) + " frames per buffer");
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ == 0) return;
  // Closing waits for a running callback to return, so the mixer is free after it.
  SDL_CloseAudioDevice(device_);
  mixer_.DetachConsumer();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Advance(double /*seconds*/) { mixer_.Update(); }

void SdlAudioBackend::Callback(void* user, uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioBackend*>(user);
  self->mixer_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
