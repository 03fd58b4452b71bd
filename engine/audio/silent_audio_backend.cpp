/*
 * Moves the mixer on by elapsed time instead of rendering, provided it won the mixer's single
 * consumer slot.
 */
#include "engine/audio/silent_audio_backend.h"

#include "engine/core/log.h"

#include <cmath>

namespace engine {

SilentAudioBackend::SilentAudioBackend(AudioMixer& mixer) : mixer_(mixer), attached_(mixer.AttachConsumer()) {
  if (!attached_) Log::Error("audio: the mixer already has a backend; the silent backend stays idle");
}

SilentAudioBackend::~SilentAudioBackend() {
  if (attached_) mixer_.DetachConsumer();
}

void SilentAudioBackend::Advance(double seconds) {
  if (attached_ && std::isfinite(seconds) && seconds > 0.0) {
    pendingFrames_ += seconds * kAudioSampleRate;
    // At 48 kHz, 0.0167 s is 801.6 frames: 801 are skipped and 0.6 is carried, so the next such
    // step skips 802.
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_.Skip(static_cast<int64_t>(whole));
  }
  mixer_.Update();
}

}  // namespace engine
