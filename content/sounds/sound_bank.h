#pragma once
// Every sound the game plays, synthesised in code by name: the same name gives the
// same samples on every run. The bank builds a clip on first use and keeps it.

#include "engine/audio/audio_clip.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace content {

struct SoundInfo {
  std::string_view name;
  bool loop;               // made to repeat seamlessly
  std::string_view group;  // the mixer group it belongs in
  std::string_view use;    // what the game plays it for
  double loudness = 0;     // LUFS (content/sounds/loudness.h) the clip is set to; filled in by the bank
};

class SoundBank {
 public:
  static std::span<const SoundInfo> Sounds();
  static const SoundInfo* Find(std::string_view name);  // null when the bank has no such sound
  // A fresh clip at its loudness; null, with a warning naming the sound, when the bank has none.
  static std::shared_ptr<const engine::AudioClip> Build(std::string_view name);

  // The clip built once and shared from then on (the music takes a moment to make).
  std::shared_ptr<const engine::AudioClip> Get(std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips_;
};

}  // namespace content
