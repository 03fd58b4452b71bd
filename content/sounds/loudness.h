#pragma once
// Loudness as the broadcast standard measures it, so every sound can be set to a level of its own
// rather than to a peak: K-weighting (a high shelf and a high-pass), mean squares summed over the
// channels, in LUFS; momentary over 400 ms windows, integrated over 400 ms blocks gated at -70 LUFS
// and 10 LU under the first pass; true peak four times oversampled, in dBTP. A sound shorter than a
// window is measured in a window of silence round it, as a meter hears an effect go by. Mono sounds
// count on both channels, as the mixer plays them.

#include <span>

namespace content {

inline constexpr double kLoudnessWindowSeconds = 0.4;
inline constexpr double kSilenceLufs = -120.0;  // what the meters read for silence

// The loudest 400 ms window of a 48 kHz clip (interleaved when stereo); a loop's windows wrap round
// its seam, a one-shot's run into silence on both sides.
double MomentaryLoudness(std::span<const float> samples, int channels, bool loop);
// The gated mean over 400 ms blocks that overlap by three quarters; a clip shorter than a block is
// one block with silence after it.
double IntegratedLoudness(std::span<const float> samples, int channels);
// The largest magnitude of the wave between and on the samples, in dB of full scale; silence gives
// kSilenceLufs.
double TruePeakDb(std::span<const float> samples, int channels);
double SamplePeakDb(std::span<const float> samples);

}  // namespace content
