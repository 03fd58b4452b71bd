#include "content/sounds/loudness.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/true_peak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content {
namespace {

constexpr int64_t kWindow = 19200;     // 400 ms at 48 kHz
constexpr int64_t kMomentaryHop = 48;  // 1 ms: the loudest window of a short sound is not missed
constexpr int64_t kBlockHop = kWindow / 4;
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;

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

double Lufs(double meanSquare) {
  return meanSquare > 1e-15 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilenceLufs;
}

// The K-weighted power summed over the channels, frame by frame (a mono clip counting twice). A
// loop is filtered twice round so the pass kept starts with the filters in their steady state; a
// one-shot gets `pad` frames of silence before and after, through which the filters ring out.
std::vector<double> WeightedPower(std::span<const float> samples, int channels, bool loop, int64_t pad) {
  const auto frames = static_cast<int64_t>(samples.size()) / channels;
  const int64_t before = loop ? 0 : pad, total = frames + (loop ? 0 : 2 * pad);
  std::vector<double> power(static_cast<size_t>(total), 0.0);
  const double weight = channels == 1 ? 2.0 : 1.0;
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = Shelf(), high = HighPass();
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
      for (int64_t i = 0; i < total; ++i) {
        const int64_t at = i - before;
        const double x = at >= 0 && at < frames ? samples[static_cast<size_t>(at * channels + c)] : 0.0;
        const double y = high(shelf(x));
        if (pass == 1) power[static_cast<size_t>(i)] += weight * y * y;
      }
    }
  }
  return power;
}

// Mean powers of every window of kWindow frames starting each `hop` frames (a loop's wrap round).
std::vector<double> WindowPowers(const std::vector<double>& power, bool loop, int64_t hop) {
  const auto n = static_cast<int64_t>(power.size());
  std::vector<double> out;
  if (n == 0) return out;
  const int64_t starts = loop ? n : std::max<int64_t>(1, n - kWindow + 1);
  auto at = [&](int64_t i) {
    return loop ? power[static_cast<size_t>(i % n)] : (i < n ? power[static_cast<size_t>(i)] : 0.0);
  };
  // Summed afresh for each window: a running sum over a long clip would drift, and this is not
  // on any hot path.
  std::vector<double> prefix(static_cast<size_t>(n + kWindow + 1), 0.0);
  for (int64_t i = 0; i < n + kWindow; ++i)
    prefix[static_cast<size_t>(i + 1)] = prefix[static_cast<size_t>(i)] + at(i);
  for (int64_t start = 0; start < starts; start += hop) {
    out.push_back((prefix[static_cast<size_t>(start + kWindow)] - prefix[static_cast<size_t>(start)]) /
                  kWindow);
  }
  return out;
}

}  // namespace

double MomentaryLoudness(std::span<const float> samples, int channels, bool loop) {
  if (channels < 1 || samples.size() < static_cast<size_t>(channels)) return kSilenceLufs;
  const std::vector<double> windows =
      WindowPowers(WeightedPower(samples, channels, loop, kWindow), loop, kMomentaryHop);
  return Lufs(*std::max_element(windows.begin(), windows.end()));
}

double IntegratedLoudness(std::span<const float> samples, int channels) {
  if (channels < 1 || samples.size() < static_cast<size_t>(channels)) return kSilenceLufs;
  std::vector<double> power = WeightedPower(samples, channels, false, 0);
  if (static_cast<int64_t>(power.size()) < kWindow) power.resize(static_cast<size_t>(kWindow), 0.0);
  const std::vector<double> blocks = WindowPowers(power, false, kBlockHop);
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double p : blocks) {
      if (Lufs(p) > gate) {
        sum += p;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  const double ungated = gatedMean(kAbsoluteGate);
  if (ungated <= 0.0) return kSilenceLufs;
  return Lufs(gatedMean(std::max(kAbsoluteGate, Lufs(ungated) + kRelativeGate)));
}

double TruePeakDb(std::span<const float> samples, int channels) {
  const float peak = engine::TruePeak(samples, channels);
  return peak > 0.0f ? 20.0 * std::log10(peak) : kSilenceLufs;
}

double SamplePeakDb(std::span<const float> samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak > 0.0f ? 20.0 * std::log10(peak) : kSilenceLufs;
}

}  // namespace content
