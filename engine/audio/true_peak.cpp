#include "engine/audio/true_peak.h"

#include "engine/audio/windowed_sinc.h"

#include <vector>

namespace engine {
namespace {

// About 50 dB of stop band: enough for a meter, whose error is a fraction of a decibel of peak.
constexpr double kBeta = 5.0;

}  // namespace

TruePeakDetector::TruePeakDetector() {
  // Point `phase + 1` quarters after the middle frame x[kHalfWidth - 1] of the window; each phase is
  // scaled to a gain of one at DC, so a steady level reads as itself.
  for (int phase = 0; phase < kOversampling - 1; ++phase) {
    const double offset = static_cast<double>(phase + 1) / kOversampling;
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      const double t = static_cast<double>(kHalfWidth - 1 - k) + offset;
      phases_[phase][k] = static_cast<float>(KaiserSinc(t, kHalfWidth, kBeta));
      sum += phases_[phase][k];
    }
    for (float& h : phases_[phase]) h = static_cast<float>(h / sum);
  }
}

float TruePeak(std::span<const float> samples, int channels) {
  if (channels < 1) return 0.0f;
  float peak = 0.0f;
  for (int c = 0; c < channels; ++c) {
    TruePeakDetector detector;
    for (std::size_t i = static_cast<std::size_t>(c); i < samples.size();
         i += static_cast<std::size_t>(channels))
      peak = std::max(peak, detector.Push(samples[i]));
    for (int i = 0; i < 2 * TruePeakDetector::kHalfWidth; ++i) peak = std::max(peak, detector.Push(0.0f));
  }
  return peak;
}

}  // namespace engine
