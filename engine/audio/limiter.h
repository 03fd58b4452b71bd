#pragma once
// The master bus's look-ahead true-peak limiter. Output is the input delayed by kLatencyFrames, with
// a gain that keeps the wave below the ceiling between the samples as well as on them (each channel
// is watched four times oversampled, as a converter will rebuild it): the gain is down before a peak
// arrives (it starts falling a look-ahead early, in a straight ramp), holds a moment so a low note's
// cycle does not pull it up and down, and comes back with a short release, so a burst is turned down
// and the music under it is back within a tenth of a second. Audio thread only: fixed storage, no
// allocation.

#include "engine/audio/true_peak.h"

#include <array>

namespace engine {

class Limiter {
 public:
  static constexpr int kLookahead = 48;  // frames: 1 ms at 48 kHz
  static constexpr int kLatencyFrames = kLookahead - 1 + TruePeakDetector::kDelay;
  static constexpr float kCeiling = 0.891f;  // -1 dBTP: headroom for the converter
  // The detector aims a little lower: the ramping gain itself moves the wave between samples.
  static constexpr float kTarget = 0.875f;
  static constexpr double kHoldSeconds = 0.01;
  static constexpr double kReleaseSeconds = 0.04;

  Limiter();
  void Process(float* interleavedStereo, int frames);
  // The gain on the last frame put out (1 when nothing is being held down).
  float gain() const { return gain_; }

 private:
  std::array<float, 2 * kLatencyFrames> delay_{};  // stereo frames waiting to go out
  std::array<float, kLookahead> needed_{};         // the gain each frame in the look-ahead needs
  std::array<float, kLookahead> envelope_{};       // the smoothed gains the output averages
  TruePeakDetector left_, right_;
  double envelopeSum_ = kLookahead;
  float held_ = 1.0f;  // the envelope: down at once, held, back up with the release
  int holdLeft_ = 0;   // frames the envelope still holds before it releases
  float gain_ = 1.0f;
  int at_ = 0;       // into needed_ and envelope_
  int delayAt_ = 0;  // into delay_, in frames
};

}  // namespace engine
