/*
 * Synthesises a clip in a buffer of interleaved samples. Add runs each tone through oscillator,
 * filters and envelope and sums it in through Mix, so tones may overlap and come in any order.
 * Echo and Saturate rework the whole buffer and so affect only what was added before them. Finish
 * levels the result and moves the buffer into the clip, so it has to be the last call.
 */
#include "content/sounds/clip_builder.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr double kRate = engine::kAudioSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// FM's sidebands past the index's reach are faint (the one after index + 2 is some 40 dB down).
// The index is held so the reach stays below this, so nothing strong passes the Nyquist frequency
// and folds back as an unrelated tone.
constexpr double kFmBandHz = 16000;

// Band-limiting correction at the jumps of saw and square waves, so high notes
// do not fold back into harsh inharmonic tones.
double PolyBlep(double t, double dt) {
  // `t` is the phase in cycles, 0 up to 1, and `dt` the phase step per sample. Only the sample
  // just after and just before the wrap is corrected: with dt = 0.01, t = 0.005 gives 1 - 0.25 - 1
  // = -0.25, and t = 0.5 gives 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator(Wave wave, double phase, double dt, uint32_t& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw:
      // The saw drops from 1 to -1 at the wrap. The correction is near 1 just before it and near
      // -1 just after, so both sides are pulled to the middle of the jump.
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: {
      const double square = phase < 0.5 ? 1.0 : -1.0;
      // A square jumps twice a cycle: up at phase 0 and down at 0.5. The second correction is
      // therefore read half a cycle on and has the opposite sign.
      return square + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    }
    case Wave::Noise:
      // xorshift32: the same seed gives the same sound on every build.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<double>(noise) / 2147483648.0 - 1.0;
  }
  return 0.0;
}

// Share of the distance to the input that a one-pole filter covers per sample: about 0.11 for 900
// Hz. The cut-off is held under the Nyquist frequency, at 0.45 of the sample rate.
double OnePoleCoefficient(double hz) { return 1.0 - std::exp(-kTwoPi * std::min(hz, 0.45 * kRate) / kRate); }

}  // namespace

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Any channel count but 2 becomes mono, and there is at least one frame, so the wrap in Mix never
// divides by zero.
ClipBuilder::ClipBuilder(int channels, double seconds, bool loop)
    : channels_(channels == 2 ? 2 : 1),
      frames_(std::max<int64_t>(1, std::llround(seconds * kRate))),
      loop_(loop),
      samples_(static_cast<std::size_t>(frames_ * channels_), 0.0f) {}

void ClipBuilder::Mix(int64_t frame, float left, float right) {
  if (loop_) {
    frame %= frames_;
  } else if (frame >= frames_) {
    return;
  }
  if (channels_ == 2) {
    samples_[2 * frame] += left;
    samples_[2 * frame + 1] += right;
  } else {
    samples_[frame] += 0.5f * (left + right);
  }
}

void ClipBuilder::Add(const ToneDef& tone) {
  const auto first = static_cast<int64_t>(std::llround(tone.start * kRate));
  const auto count = static_cast<int64_t>(std::llround(tone.duration * kRate));
  // A tone that rounds to no frames would make `length` zero, and a negative start would index
  // before the buffer.
  if (count <= 0 || first < 0) return;
  const double ratio = tone.frequencyEnd > 0.0f ? tone.frequencyEnd / tone.frequency : 1.0;
  const double cutRatio =
      tone.lowpassEndHz > 0.0f && tone.lowpassHz > 0.0f ? tone.lowpassEndHz / tone.lowpassHz : 1.0;
  const double highCoefficient = tone.highpassHz > 0.0f ? OnePoleCoefficient(tone.highpassHz) : 0.0;
  const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
  // Equal-power pan; a centred tone gets the same level as in a mono clip.
  const double angle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1.0) * kTwoPi / 8.0;
  // Pan 0 is an angle of 45 degrees, where cosine and sine times the root of 2 are both 1. Hard
  // left gives about 1.41 and 0.
  const auto leftGain = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  const auto rightGain = static_cast<float>(std::sin(angle) * std::sqrt(2.0));

  uint32_t noise = tone.seed * 2654435761u + 1u;
  double phase = 0.0, phase2 = 0.25, modPhase = 0.0, vibratoPhase = 0.0;
  double low1 = 0.0, low2 = 0.0, highState = 0.0;
  const double length = static_cast<double>(count) / kRate;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double along = t / length;
    double envelope = 1.0;
    // Attack, decay and release multiply each other. The decay counts from the end of the attack
    // and the release back from the end of the tone, so the release shortens the held part and not
    // the other way round.
    if (tone.attack > 0.0 && t < tone.attack) envelope = t / tone.attack;
    if (tone.decay > 0.0 && t > tone.attack) envelope *= std::exp(-(t - tone.attack) / tone.decay);
    const double left = length - t;
    if (tone.release > 0.0 && left < tone.release) envelope *= left / tone.release;

    double hz = tone.frequency * std::pow(ratio, along);
    if (tone.vibratoSemitones != 0.0f) {
      hz *= std::pow(2.0, tone.vibratoSemitones * std::sin(kTwoPi * vibratoPhase) / 12.0);
      vibratoPhase += tone.vibratoHz / kRate;
    }
    double carrier = phase;
    if (tone.fmRatio > 0.0f) {
      const double modulator = hz * tone.fmRatio;
      // Carson-like reach, solved for the index: at 3520 Hz with ratio 1.41 the modulator runs at
      // 4963 Hz, and (16000 - 3520) / 4963 - 2 holds the index to about 0.51. `fmIndex` must not
      // be negative, as clamp needs its bounds in order.
      const double index = std::clamp((kFmBandHz - hz) / modulator - 2.0, 0.0, double{tone.fmIndex});
      carrier += index * envelope * std::sin(kTwoPi * modPhase) / kTwoPi;
      // The modulation can push the phase out of 0 to 1, the range Oscillator expects.
      carrier -= std::floor(carrier);
      modPhase += hz * tone.fmRatio / kRate;
      modPhase -= std::floor(modPhase);
    }
    const double dt = hz / kRate;
    double value = Oscillator(tone.wave, carrier, dt, noise);
    if (tone.detuneCents != 0.0f && tone.wave != Wave::Noise) {
      // The average keeps the level of a single oscillator. Noise has no pitch to detune, and a
      // second read would use up its sequence twice as fast.
      value = 0.5 * (value + Oscillator(tone.wave, phase2, dt * detune, noise));
      phase2 += dt * detune;
      phase2 -= std::floor(phase2);
    }
    phase += dt;
    phase -= std::floor(phase);

    if (tone.lowpassHz > 0.0f) {
      const double c = OnePoleCoefficient(tone.lowpassHz * std::pow(cutRatio, along));
      low1 += c * (value - low1);
      low2 += c * (low1 - low2);
      value = low2;
    }
    if (tone.highpassHz > 0.0f) {
      highState += highCoefficient * (value - highState);
      value -= highState;
    }
    // The envelope comes after the filters, so what they still ring with cannot outlast the tone.
    const auto sample = static_cast<float>(value * envelope * tone.gain);
    Mix(first + i, sample * leftGain, sample * rightGain);
  }
}

void ClipBuilder::Echo(double delaySeconds, float feedback, float wet) {
  // Counted in samples and not frames, so a stereo echo stays in its own channel: 0.09 s at 48 kHz
  // is 4320 frames, or 8640 samples.
  const auto delay = static_cast<int64_t>(std::llround(delaySeconds * kRate)) * channels_;
  const auto total = static_cast<int64_t>(samples_.size());
  if (delay <= 0 || delay >= total) return;
  const std::vector<float> dry = samples_;
  std::vector<float> echo(samples_.size(), 0.0f);
  // A loop's echo feeds back across the seam; a second pass picks up what the
  // end of the first pass left for the start (the rest is below hearing).
  const int passes = loop_ ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int64_t i = 0; i < total; ++i) {
      int64_t from = i - delay;
      if (from < 0 && !loop_) continue;
      if (from < 0) from += total;
      echo[i] = feedback * (dry[from] + echo[from]);
    }
  }
  for (int64_t i = 0; i < total; ++i) samples_[i] = dry[i] + wet * echo[i];
}

void ClipBuilder::Saturate(float drive) {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  if (peak <= 0.0f) return;
  // Dividing by the peak makes `drive` independent of how loud the tones were added; the loudest
  // sample comes out at tanh(drive), about 0.91 for 1.5.
  for (float& s : samples_) s = std::tanh(drive * s / peak);
}

std::shared_ptr<const engine::AudioClip> ClipBuilder::Finish(std::string name, float peak) {
  // The mean goes first because taking it away moves the peaks that the scaling below measures.
  for (int c = 0; c < channels_; ++c) {
    double sum = 0.0;
    for (int64_t i = 0; i < frames_; ++i) sum += samples_[i * channels_ + c];
    const auto mean = static_cast<float>(sum / static_cast<double>(frames_));
    for (int64_t i = 0; i < frames_; ++i) samples_[i * channels_ + c] -= mean;
  }
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.0f) {
    engine::Log::Error("sounds: \"" + name + "\" came out silent; its generator adds nothing audible");
    return nullptr;
  }
  const float scale = std::min(peak, 0.99f) / loudest;
  for (float& s : samples_) s *= scale;

  if (!loop_) {
    // Drop the tail that is below hearing, then fade the ends to exactly zero.
    int64_t last = frames_ - 1;
    while (last > 0) {
      bool quiet = true;
      for (int c = 0; c < channels_; ++c) quiet = quiet && std::abs(samples_[last * channels_ + c]) < 1e-4f;
      if (!quiet) break;
      --last;
    }
    frames_ = last + 1;
    samples_.resize(static_cast<std::size_t>(frames_ * channels_));
    // Usually 24 and 480 frames at 48 kHz. The cap of a quarter each keeps the fades from meeting
    // in a very short clip; under four frames both are 0 and neither division is reached.
    const int64_t fadeIn = std::min<int64_t>(frames_ / 4, std::llround(0.0005 * kRate));
    const int64_t fadeOut = std::min<int64_t>(frames_ / 4, std::llround(0.01 * kRate));
    for (int64_t i = 0; i < frames_; ++i) {
      float gain = 1.0f;
      if (i < fadeIn) gain = static_cast<float>(i) / static_cast<float>(fadeIn);
      const int64_t fromEnd = frames_ - 1 - i;
      if (fromEnd < fadeOut) gain *= static_cast<float>(fromEnd) / static_cast<float>(fadeOut);
      for (int c = 0; c < channels_; ++c) samples_[i * channels_ + c] *= gain;
    }
  }
  return engine::AudioClip::Make(std::move(name), channels_, std::move(samples_));
}

}  // namespace content
