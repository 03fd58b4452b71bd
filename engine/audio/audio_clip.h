#pragma once
// A named piece of PCM sound: float samples at the engine's one sample rate,
// mono or interleaved stereo. Immutable once made, so the audio thread can read it; a clip
// made later (on a worker thread) plays as silence until its samples are in.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every clip and the output stream run at this rate; content is made for it.
inline constexpr int kAudioSampleRate = 48000;

class AudioClip {
 public:
  // Validates the samples and returns null, with a log line naming the clip, when
  // they are unusable (no frames, channels other than 1 or 2, a ragged last frame).
  // Non-finite samples are replaced by silence and reported. Clips are shared
  // because a playing voice keeps its clip alive after the caller lets go of it.
  static std::shared_ptr<const AudioClip> Make(std::string name, int channels, std::vector<float> samples);
  // A clip of the given length that holds no samples: it plays as silence and keeps time exactly as
  // the real one would, for runs that never send sound anywhere. Null for a bad shape.
  static std::shared_ptr<const AudioClip> Silent(std::string name, int channels, int64_t frames);
  // A clip of the given shape whose samples come later, through Complete: a long sound made
  // on another thread can be playing (silent, keeping time) before it is done.
  static std::shared_ptr<const AudioClip> Pending(std::string name, int channels, int64_t frames);
  // Hands a pending clip the samples of `made` (same shape; anything else leaves it silent,
  // with an error) from any thread. Once only; later calls are ignored.
  static void Complete(const AudioClip& pending, const AudioClip& made);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int64_t Frames() const { return frames_; }
  double Duration() const { return static_cast<double>(Frames()) / kAudioSampleRate; }
  // Interleaved when stereo (left, right, left, ...); empty for a silent stand-in and for a
  // pending clip until it is complete.
  std::span<const float> Samples() const {
    if (!ready_.load(std::memory_order_acquire)) return {};
    return samples_;
  }
  bool IsSilent() const { return Samples().empty(); }

 private:
  AudioClip(std::string name, int channels, int64_t frames, std::vector<float> samples, bool ready = true)
      : name_(std::move(name)),
        channels_(channels),
        frames_(frames),
        samples_(std::move(samples)),
        ready_(ready) {}

  std::string name_;
  int channels_;
  int64_t frames_;
  std::vector<float> samples_;  // written once, before ready_ turns true, for a pending clip
  std::atomic<bool> ready_;
  mutable std::atomic<bool> completing_{false};
};

}  // namespace engine
