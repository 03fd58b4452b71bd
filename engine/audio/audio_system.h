#pragma once
// The running game's audio: one mixer, the backend that plays it (a sound card,
// or silence headless), and where clips come from by name. Advanced once per
// frame by the main loop; sources find it through Current().

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class AudioSystem {
 public:
  using ClipProvider = std::function<std::shared_ptr<const AudioClip>(std::string_view name)>;

  // With a sound device unless `silent`; falls back to silence when none opens.
  AudioSystem(Engine& engine, bool silent, ClipProvider clips);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system in force, or nullptr (sources then stay quiet).
  static AudioSystem* Current();

  AudioMixer& mixer() { return *mixer_; }
  AudioBackend& backend() { return *backend_; }
  // A clip by name, or nullptr (logged once per name by the provider).
  std::shared_ptr<const AudioClip> Clip(std::string_view name) const;

 private:
  Engine& engine_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioBackend> backend_;
  ClipProvider clips_;
  Engine::HookId hook_ = 0;
};

}  // namespace engine
