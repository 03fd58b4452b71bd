#pragma once
// Loudness as a listener hears it, so every sound can be set to a level of its own rather than to
// a peak: the broadcast standard's K-weighting (a high shelf and a high-pass) and its mean square,
// in LUFS, over windows of 400 ms (or the whole sound when it is shorter), the loudest window
// counting. A mono sound counts on both channels, as the mixer plays it.

#include <span>

namespace content {

inline constexpr double kLoudnessWindowSeconds = 0.4;

// The loudest window of a 48 kHz clip (interleaved when stereo); a loop's windows wrap round its
// seam. Silence gives -120.
double MomentaryLoudness(std::span<const float> samples, int channels, bool loop);

}  // namespace content
