#include "content/sounds/loudness.h"

#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content {
namespace {

// One biquad section, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting pre-filter's two stages at 48 kHz.
Biquad Shelf() {
  return {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
}
Biquad HighPass() { return {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}; }

// The K-weighted squares of one channel; a loop is filtered twice round so the second pass, the
// one kept, starts with the filters already in their steady state.
std::vector<double> WeightedSquares(std::span<const float> samples, int channels, int channel, bool loop) {
  const auto frames = static_cast<int64_t>(samples.size()) / channels;
  std::vector<double> squares(static_cast<size_t>(frames));
  Biquad shelf = Shelf(), high = HighPass();
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    for (int64_t i = 0; i < frames; ++i) {
      const double y = high(shelf(samples[static_cast<size_t>(i * channels + channel)]));
      squares[static_cast<size_t>(i)] = y * y;
    }
  }
  return squares;
}

}  // namespace

double MomentaryLoudness(std::span<const float> samples, int channels, bool loop) {
  const auto frames = static_cast<int64_t>(samples.size()) / std::max(channels, 1);
  if (frames == 0) return -120.0;
  // Sum of the channels' mean squares: a mono sound is heard on both.
  std::vector<double> power(static_cast<size_t>(frames), 0.0);
  for (int c = 0; c < channels; ++c) {
    const std::vector<double> squares = WeightedSquares(samples, channels, c, loop);
    for (int64_t i = 0; i < frames; ++i) power[static_cast<size_t>(i)] += squares[static_cast<size_t>(i)];
  }
  if (channels == 1) {
    for (double& p : power) p *= 2.0;
  }
  const int64_t window =
      std::min<int64_t>(frames, std::llround(kLoudnessWindowSeconds * engine::kAudioSampleRate));
  const int64_t hop = std::max<int64_t>(1, window / 4);
  const int64_t starts = loop ? frames : frames - window + 1;
  double sum = 0.0;
  for (int64_t i = 0; i < window; ++i) sum += power[static_cast<size_t>(i)];
  double loudest = sum;
  for (int64_t start = 0; start + hop < starts; start += hop) {
    for (int64_t i = start; i < start + hop; ++i) {
      sum += power[static_cast<size_t>((i + window) % frames)] - power[static_cast<size_t>(i)];
    }
    loudest = std::max(loudest, sum);
  }
  const double meanSquare = loudest / static_cast<double>(window);
  return meanSquare > 1e-12 ? -0.691 + 10.0 * std::log10(meanSquare) : -120.0;
}

}  // namespace content
