#pragma once
// The Kaiser-windowed sinc both band-limited filters of the audio path are cut from: the
// resampler's kernel and the true-peak detector's interpolator.

#include <cmath>
#include <numbers>

namespace engine {

// The modified Bessel function of the first kind, order zero, by its power series (it converges
// fast for the window's arguments).
inline double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  const double q = x * x / 4.0;
  for (int k = 1; k < 64 && term > 1e-17 * sum; ++k) {
    term *= q / (static_cast<double>(k) * static_cast<double>(k));
    sum += term;
  }
  return sum;
}

// sin(pi t) / (pi t) under a Kaiser window reaching zero at |t| = halfWidth; `beta` trades the
// width of the transition band for the depth of the stop band (about 6.5 for 65 dB).
inline double KaiserSinc(double t, double halfWidth, double beta) {
  if (std::abs(t) >= halfWidth) return 0.0;
  const double r = t / halfWidth;
  const double window = BesselI0(beta * std::sqrt(1.0 - r * r)) / BesselI0(beta);
  if (std::abs(t) < 1e-12) return window;
  const double x = std::numbers::pi * t;
  return window * std::sin(x) / x;
}

}  // namespace engine
