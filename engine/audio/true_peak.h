#pragma once
// The peak of the wave between the samples, as a converter rebuilds it: one channel upsampled
// four times by a short polyphase filter, one frame in, the loudest of its four points out. The
// master limiter watches this rather than the samples, and the loudness meter reads it.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace engine {

class TruePeakDetector {
 public:
  static constexpr int kOversampling = 4;
  static constexpr int kHalfWidth = 8;  // input frames each side: 16 taps a phase
  // A point between two frames needs the frames after it: what Push returns is this many frames late.
  static constexpr int kDelay = kHalfWidth;

  TruePeakDetector();
  // Takes the next sample and returns the largest magnitude among the sample kDelay frames back
  // and the three points between it and the next one.
  float Push(float sample) {
    history_[at_] = history_[at_ + kTaps] = sample;
    at_ = at_ + 1 == kTaps ? 0 : at_ + 1;
    const float* x = history_.data() + at_;  // the last kTaps samples, oldest first
    float peak = std::abs(x[kHalfWidth - 1]);
    for (int phase = 0; phase < kOversampling - 1; ++phase) {
      const std::array<float, kTaps>& h = phases_[phase];
      float y = 0.0f;
      for (int k = 0; k < kTaps; ++k) y += h[k] * x[k];
      peak = std::max(peak, std::abs(y));
    }
    return peak;
  }

 private:
  static constexpr int kTaps = 2 * kHalfWidth;
  std::array<std::array<float, kTaps>, kOversampling - 1> phases_{};
  std::array<float, 2 * kTaps> history_{};  // written twice, so the taps read one straight run
  int at_ = 0;
};

// The true peak of a whole interleaved clip (linear, the loudest channel): the clip is followed by
// silence, so a point past its last sample counts too.
float TruePeak(std::span<const float> samples, int channels);

}  // namespace engine
