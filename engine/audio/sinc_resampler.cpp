/*
 * Fills the two tables that Read in the header works from, once, inside Get's function-local
 * static: one side of the kernel at fine steps for raised pitches and clip edges, and
 * ready-normalised tap rows for the fast path.
 */
#include "engine/audio/sinc_resampler.h"

#include "engine/audio/windowed_sinc.h"

#include <array>

namespace engine {
namespace {

constexpr double kBeta = 7.0;

}  // namespace

SincResampler::SincResampler() {
  for (std::size_t i = 0; i < table_.size(); ++i) {
    table_[i] = static_cast<float>(KaiserSinc(static_cast<double>(i) / kResolution, kHalfWidth, kBeta));
  }
  // Inclusive, because Read blends row p with row p + 1 and row 255 needs a partner.
  for (int p = 0; p <= kPhases; ++p) {
    double sum = 0.0;
    std::array<double, kTaps> row{};
    for (int k = 0; k < kTaps; ++k) {
      // Tap k reads frame center - kHalfWidth + 1 + k, which lies k - kHalfWidth + 1 - p/kPhases away.
      row[k] = KaiserSinc(static_cast<double>(k - kHalfWidth + 1) - static_cast<double>(p) / kPhases,
                          kHalfWidth, kBeta);
      sum += row[k];
    }
    for (int k = 0; k < kTaps; ++k) phases_[p][k] = static_cast<float>(row[k] / sum);
  }
}

const SincResampler& SincResampler::Get() {
  static const SincResampler resampler;
  return resampler;
}

}  // namespace engine
