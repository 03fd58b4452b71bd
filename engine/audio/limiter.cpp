#include "engine/audio/limiter.h"

#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const float kRelease =
    static_cast<float>(1.0 - std::exp(-1.0 / (Limiter::kReleaseSeconds * kAudioSampleRate)));

}  // namespace

Limiter::Limiter() {
  needed_.fill(1.0f);
  envelope_.fill(1.0f);
}

void Limiter::Process(float* interleavedStereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float* frame = interleavedStereo + 2 * i;
    const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
    needed_[at_] = peak > kCeiling ? kCeiling / peak : 1.0f;
    // The least gain any frame in the look-ahead needs: the frame leaving now is one of them, and
    // so is every frame the averaged gains below were computed for.
    const float least = *std::min_element(needed_.begin(), needed_.end());
    held_ = std::min(least, held_ + (1.0f - held_) * kRelease);
    envelopeSum_ += held_ - envelope_[at_];
    envelope_[at_] = held_;
    // The average of gains each at most what the leaving frame needs is at most that too, and a
    // moving average turns any fall into a straight ramp over the look-ahead.
    gain_ = std::min(1.0f, static_cast<float>(envelopeSum_ / kLookahead));
    const int out = (at_ + 1) % kLookahead;  // the oldest waiting frame
    const float left = delay_[2 * out], right = delay_[2 * out + 1];
    delay_[2 * at_] = frame[0];
    delay_[2 * at_ + 1] = frame[1];
    frame[0] = left * gain_;
    frame[1] = right * gain_;
    at_ = out;
  }
}

}  // namespace engine
