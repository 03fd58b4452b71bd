#pragma once
// A small synthesiser for the game's sounds: tones and noise with envelopes,
// glides, vibrato, FM and filters, summed into a buffer that becomes a clip.
// A looping buffer wraps writes past its end to the start, so loops are seamless.

#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One note or burst. Times are seconds, frequencies hertz.
struct ToneDef {
  double start = 0.0;
  double duration = 0.1;  // release included; the tone is silent at both ends
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;  // exponential glide to this over the duration; 0 keeps it
  Wave wave = Wave::Sine;
  float gain = 0.5f;
  double attack = 0.005;
  double release = 0.02;
  double decay = 0.0;  // exponential time constant after the attack; 0 holds the level
  float pan = 0.0f;    // -1 left to 1 right, stereo clips only
  float vibratoHz = 0.0f;
  float vibratoSemitones = 0.0f;
  float fmRatio = 0.0f;       // modulator frequency over carrier frequency; 0 is no FM
  float fmIndex = 0.0f;       // modulation depth; it follows the envelope, so bells darken as they fade
  float lowpassHz = 0.0f;     // two one-pole stages; 0 is off
  float lowpassEndHz = 0.0f;  // exponential sweep of the cut-off; 0 keeps it
  float highpassHz = 0.0f;
  float detuneCents = 0.0f;  // a second oscillator this far above, for width
  uint32_t seed = 1;         // the noise sequence
};

class ClipBuilder {
 public:
  ClipBuilder(int channels, double seconds, bool loop);

  void Add(const ToneDef& tone);
  // Feedback delay; on a loop it wraps around so the echo tail carries into the start.
  void Echo(double delaySeconds, float feedback, float wet);
  // Soft clipping (tanh) for punch; drive 1 is mild.
  void Saturate(float drive);
  // Removes DC, scales the loudest sample to `peak` (below 1), and for one-shots trims
  // the silent tail and fades both ends so the clip starts and ends at zero.
  std::shared_ptr<const engine::AudioClip> Finish(std::string name, float peak);

  int64_t Frames() const { return frames_; }

 private:
  void Mix(int64_t frame, float left, float right);

  int channels_;
  int64_t frames_;
  bool loop_;
  std::vector<float> samples_;
};

// Equal temperament: 69 is A4 at 440 Hz.
float MidiToHz(float note);

}  // namespace content
