/*
 * Creates clips whose channel count and length are fixed from the start, even if the samples come
 * later or not at all. Make takes finished samples, Pending hands out a placeholder that Complete
 * fills, and Silent has a length but no samples. The three creators log an error and return null
 * for input they cannot use.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <cmath>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int channels, std::vector<float> samples) {
  if (channels != 1 && channels != 2) {
    Log::Error("audio: clip \"" + name + "\" has " + std::to_string(channels) +
               " channels; only mono (1) and stereo (2) are supported");
    return nullptr;
  }
  if (samples.empty()) {
    Log::Error("audio: clip \"" + name + "\" has no samples");
    return nullptr;
  }
  // Stereo samples are interleaved in pairs, so an odd count would leave half a frame; six samples
  // make three frames.
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Error("audio: clip \"" + name + "\" has " + std::to_string(samples.size()) +
               " samples, not a whole number of stereo frames");
    return nullptr;
  }
  std::size_t bad = 0;
  for (float& s : samples) {
    if (!std::isfinite(s)) {
      s = 0.0f;
      ++bad;
    }
  }
  if (bad > 0) {
    Log::Warning("audio: clip \"" + name + "\" had " + std::to_string(bad) +
                 " non-finite samples; they play as silence");
  }
  const auto frames = static_cast<int64_t>(samples.size()) / channels;
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), channels, frames, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::Pending(std::string name, int channels, int64_t frames) {
  if ((channels != 1 && channels != 2) || frames <= 0) {
    Log::Error("audio: pending clip \"" + name + "\" needs 1 or 2 channels and some frames");
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), channels, frames, {}, false));
}

void AudioClip::Complete(const AudioClip& pending, const AudioClip& made) {
  // The exchange lets one call through and turns later ones away. A first call with the wrong
  // shape uses up that chance too.
  if (pending.completing_.exchange(true)) return;
  if (made.Channels() != pending.channels_ || made.Frames() != pending.frames_ || made.IsSilent()) {
    Log::Error("audio: clip \"" + pending.name_ +
               "\" was made in another shape than promised; it stays silent");
    return;
  }
  // Nothing reads the samples before ready_ says so (Samples() checks it first).
  auto& self = const_cast<AudioClip&>(pending);
  const std::span<const float> samples = made.Samples();
  self.samples_.assign(samples.begin(), samples.end());
  // The release store comes after the copy, so a thread that sees true through an acquire load
  // also sees the samples.
  self.ready_.store(true, std::memory_order_release);
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, int channels, int64_t frames) {
  if ((channels != 1 && channels != 2) || frames <= 0) {
    Log::Error("audio: silent clip \"" + name + "\" needs 1 or 2 channels and some frames");
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), channels, frames, {}));
}

}  // namespace engine
