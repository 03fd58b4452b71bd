#pragma once
// What plays a mixer: a sound device, or nothing at all while keeping time.
// A backend claims its mixer's consumer side for as long as it lives, so it must
// be destroyed before the mixer.

#include <string_view>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  // True when nothing reaches a speaker.
  virtual bool IsSilent() const = 0;
  // Once per frame on the main thread with the frame's time in seconds. A device
  // keeps its own clock and only lets the mixer take in ended voices; the silent
  // backend moves its voices on by this much.
  virtual void Advance(double seconds) = 0;
};

}  // namespace engine
