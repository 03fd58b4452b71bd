#pragma once
// The master bus's look-ahead peak limiter. Output is the input delayed by kLatencyFrames, with a
// gain that keeps every sample below the ceiling: the gain is down before a peak arrives (it starts
// falling a look-ahead early, in a straight ramp) and comes back with a smooth release, so loud
// pile-ups are turned down instead of clipped and no step in level is heard. Audio thread only:
// fixed storage, no allocation.

#include <array>

namespace engine {

class Limiter {
 public:
  static constexpr int kLookahead = 48;  // frames: 1 ms at 48 kHz
  static constexpr int kLatencyFrames = kLookahead - 1;
  static constexpr float kCeiling = 0.891f;  // -1 dBFS: headroom for the converter
  static constexpr double kReleaseSeconds = 0.12;

  Limiter();
  void Process(float* interleavedStereo, int frames);
  // The gain on the last frame put out (1 when nothing is being held down).
  float gain() const { return gain_; }

 private:
  std::array<float, 2 * kLookahead> delay_{};  // stereo frames waiting to go out
  std::array<float, kLookahead> needed_{};     // the gain each waiting frame needs
  std::array<float, kLookahead> envelope_{};   // the smoothed gains the output averages
  double envelopeSum_ = kLookahead;
  float held_ = 1.0f;  // the envelope: down at once, back up with the release
  float gain_ = 1.0f;
  int at_ = 0;
};

}  // namespace engine
