#include "engine/audio/sinc_resampler.h"

#include "engine/audio/windowed_sinc.h"

namespace engine {
namespace {

constexpr double kBeta = 7.0;

}  // namespace

SincResampler::SincResampler() {
  for (std::size_t i = 0; i < table_.size(); ++i) {
    table_[i] = static_cast<float>(KaiserSinc(static_cast<double>(i) / kResolution, kHalfWidth, kBeta));
  }
}

const SincResampler& SincResampler::Get() {
  static const SincResampler resampler;
  return resampler;
}

}  // namespace engine
