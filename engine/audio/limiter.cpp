#include "engine/audio/limiter.h"

#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const float kRelease =
    static_cast<float>(1.0 - std::exp(-1.0 / (Limiter::kReleaseSeconds * kAudioSampleRate)));
const int kHoldFrames = static_cast<int>(Limiter::kHoldSeconds * kAudioSampleRate);

}  // namespace

Limiter::Limiter() {
  needed_.fill(1.0f);
  envelope_.fill(1.0f);
}

void Limiter::Process(float* interleavedStereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float* frame = interleavedStereo + 2 * i;
    // The wave's peak round the frame kDelay back, which is where the look-ahead below starts.
    const float peak = std::max(left_.Push(frame[0]), right_.Push(frame[1]));
    needed_[at_] = peak > kTarget ? kTarget / peak : 1.0f;
    // The least gain any frame in the look-ahead needs: the frame leaving now is one of them, and
    // so is every frame the averaged gains below were computed for.
    const float least = *std::min_element(needed_.begin(), needed_.end());
    if (least <= held_) {
      held_ = least;
      holdLeft_ = kHoldFrames;
    } else if (holdLeft_ > 0) {
      --holdLeft_;
    } else {
      held_ = std::min(least, held_ + (1.0f - held_) * kRelease);
    }
    envelopeSum_ += held_ - envelope_[at_];
    envelope_[at_] = held_;
    at_ = at_ + 1 == kLookahead ? 0 : at_ + 1;
    // The average of gains each at most what the leaving frame needs is at most that too, and a
    // moving average turns any fall into a straight ramp over the look-ahead.
    gain_ = std::min(1.0f, static_cast<float>(envelopeSum_ / kLookahead));
    const float left = delay_[2 * delayAt_], right = delay_[2 * delayAt_ + 1];
    delay_[2 * delayAt_] = frame[0];
    delay_[2 * delayAt_ + 1] = frame[1];
    delayAt_ = delayAt_ + 1 == kLatencyFrames ? 0 : delayAt_ + 1;
    frame[0] = left * gain_;
    frame[1] = right * gain_;
  }
}

}  // namespace engine
