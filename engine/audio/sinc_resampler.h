#pragma once
// Band-limited reading of a clip between its samples, for voices played at a pitch other than
// one: a Kaiser-windowed sinc, widened by the pitch when it is above one so that what would fold
// back past the output's Nyquist frequency is filtered out first. Audio thread: a fixed table,
// no allocation.

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

class SincResampler {
 public:
  // Input frames each side at pitch one and below: 24 taps, a transition band from 19 to 29 kHz
  // (in output terms) and over 60 dB below it, so what folds lands above the audible band.
  static constexpr int kHalfWidth = 12;
  static constexpr int kResolution = 256;  // table points per frame of the kernel

  // The one table, made on first use (call it once off the audio thread so it is made there).
  static const SincResampler& Get();

  // Writes the frame at `position` (frames into the clip, fractional) of a mono or interleaved
  // stereo clip of `length` frames, as heard at `pitch`; outside the clip a one-shot is silent
  // and a loop wraps round.
  template <int kChannels>
  void Read(const float* data, int64_t length, bool loop, double position, float pitch, float& left,
            float& right) const {
    const float scale = pitch > 1.0f ? pitch : 1.0f;
    const auto center = static_cast<int64_t>(std::floor(position));
    const auto frac = static_cast<float>(position - static_cast<double>(center));
    if (scale == 1.0f && center - kHalfWidth + 1 >= 0 && center + kHalfWidth < length) {
      // At pitch one and below every tap shares one fraction: two rows of the phase table,
      // blended, and one straight run of samples (the common case, and the one worth its speed).
      const float at = frac * kPhases;
      const auto row = static_cast<int>(at);
      const float blend = at - static_cast<float>(row);
      const float* a = phases_[static_cast<std::size_t>(row)].data();
      const float* b = phases_[static_cast<std::size_t>(row) + 1].data();
      const float* x = data + kChannels * (center - kHalfWidth + 1);
      float sumL = 0.0f, sumR = 0.0f;
      for (int k = 0; k < kTaps; ++k) {
        const float w = a[k] + blend * (b[k] - a[k]);
        if constexpr (kChannels == 2) {
          sumL += w * x[2 * k];
          sumR += w * x[2 * k + 1];
        } else {
          sumL += w * x[k];
        }
      }
      left = sumL;
      right = kChannels == 2 ? sumR : sumL;
      return;
    }
    const auto span = static_cast<int64_t>(std::ceil(static_cast<float>(kHalfWidth) * scale));
    const int64_t first = center - span + 1, last = center + span;
    const float step = static_cast<float>(kResolution) / scale;
    float index = (static_cast<float>(1 - span) - frac) * step;
    float sumL = 0.0f, sumR = 0.0f, weights = 0.0f;
    const bool inside = first >= 0 && last < length;
    for (int64_t m = first; m <= last; ++m, index += step) {
      const float at = std::abs(index);
      if (at >= kTableEnd) continue;
      const auto j = static_cast<int>(at);
      const float w = table_[j] + (at - static_cast<float>(j)) * (table_[j + 1] - table_[j]);
      weights += w;
      int64_t frame = m;
      if (!inside) {
        if (loop) {
          frame %= length;
          if (frame < 0) frame += length;
        } else if (frame < 0 || frame >= length) {
          continue;
        }
      }
      if constexpr (kChannels == 2) {
        sumL += w * data[2 * frame];
        sumR += w * data[2 * frame + 1];
      } else {
        sumL += w * data[frame];
      }
    }
    // Dividing by the weights' own sum holds a steady level exactly at every position and pitch.
    const float norm = weights > 0.0f ? 1.0f / weights : 0.0f;
    left = sumL * norm;
    right = kChannels == 2 ? sumR * norm : left;
  }

 private:
  static constexpr float kTableEnd = static_cast<float>(kHalfWidth * kResolution);
  static constexpr int kTaps = 2 * kHalfWidth;
  static constexpr int kPhases = 256;
  SincResampler();
  std::array<float, kHalfWidth * kResolution + 2> table_{};
  // Row p: the taps for a position p / kPhases past a frame, each row summing to one.
  std::array<std::array<float, kTaps>, kPhases + 1> phases_{};
};

}  // namespace engine
