#pragma once
// Small clips and a render helper shared by the audio tests.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

#include <memory>
#include <vector>

namespace engine::testing {

inline std::shared_ptr<const AudioClip> ConstantClip(int frames, float value = 0.5f) {
  return AudioClip::Make("constant", 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

// Sample i is i / frames: the output's slope shows the playback rate at each frame.
inline std::shared_ptr<const AudioClip> RampClip(int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / static_cast<float>(frames);
  return AudioClip::Make("ramp", 1, std::move(samples));
}

// Renders `frames` frames and returns the left channel.
// Frames a loop (or a voice started mid-clip) takes to rise from silence to its level.
inline constexpr int kRampFrames = 240;

// The mixer without its master limiter: output frame for frame, for measuring the voices.
inline AudioMixerDef RawMix() {
  AudioMixerDef def = DefaultAudioMixerDef();
  def.limiter = false;
  return def;
}

inline std::vector<float> RenderLeft(AudioMixer& mixer, int frames) {
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  mixer.Render(stereo.data(), frames);
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  return left;
}

inline int CountNonSilent(const std::vector<float>& samples) {
  int n = 0;
  for (float s : samples) n += s != 0.0f;
  return n;
}

}  // namespace engine::testing
