/*
 * Ties one mixer to one backend and lets a Late frame hook drive both, so the hook has to be
 * removed before the backend it calls is destroyed.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"

namespace engine {
namespace {

AudioSystem* g_current = nullptr;

}  // namespace

AudioSystem::AudioSystem(Engine& engine, bool silent, ClipProvider clips)
    : engine_(engine), mixer_(std::make_unique<AudioMixer>()), clips_(std::move(clips)) {
  if (silent) {
    backend_ = std::make_unique<SilentAudioBackend>(*mixer_);
  } else {
    backend_ = SdlAudioBackend::Open(*mixer_);
  }
  // Real time: a freeze slows the game, not the sound card.
  hook_ = engine_.AddHook(FramePhase::Late, [this] {
    backend_->Advance(engine_.unscaledDeltaTime());
    mixer_->Update();
  });
  g_current = this;
}

AudioSystem::~AudioSystem() {
  engine_.RemoveHook(hook_);
  // A newer system may have taken the slot since; it stays current when this older one is
  // destroyed.
  if (g_current == this) g_current = nullptr;
  backend_.reset();
}

AudioSystem* AudioSystem::Current() { return g_current; }

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) const {
  return clips_ ? clips_(name) : nullptr;
}

}  // namespace engine
