#pragma once
// Every sound the game plays, synthesised in code by name: the same name gives the
// same samples on every run. The bank builds a clip on first use and keeps it.

#include "engine/audio/audio_clip.h"

#include <future>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  SoundBank() = default;
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;
  ~SoundBank();  // waits for sounds still being made

  static std::span<const SoundInfo> Sounds();
  static const SoundInfo* Find(std::string_view name);  // null when the bank has no such sound
  // A fresh clip at its loudness; null, with a warning naming the sound, when the bank has none.
  static std::shared_ptr<const engine::AudioClip> Build(std::string_view name);

  // A clip of the sound's length and shape with no samples, made without synthesis: for runs that
  // play no sound but must keep its time (headless). Unknown names are reported as by Build.
  static std::shared_ptr<const engine::AudioClip> Silent(std::string_view name);

  // The clip built once and shared from then on (the music takes a moment to make).
  std::shared_ptr<const engine::AudioClip> Get(std::string_view name);
  // Like Get, but a long sound (the music) is made on a worker thread so that the first frame
  // does not wait for it: what comes back at once is a clip of its shape that plays silence,
  // keeping time, until its samples are in. Get of that name later gives the same clip. The web
  // build, which has no threads, makes it at once.
  std::shared_ptr<const engine::AudioClip> GetSoon(std::string_view name);
  // Makes every sound GetSoon would leave to a worker thread (the music), here and now: for the
  // web build, before its first frame, so that no scene's first frame stops to make its music.
  void MakeLongSoundsNow();
  // The silent stand-in, made once and shared from then on like Get's clips.
  std::shared_ptr<const engine::AudioClip> GetSilent(std::string_view name);

 private:
  using Cache = std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>>;
  static std::shared_ptr<const engine::AudioClip> Cached(
      Cache& cache, std::string_view name,
      std::shared_ptr<const engine::AudioClip> (*make)(std::string_view));
  Cache clips_, silentClips_;
  std::vector<std::future<void>> work_;
};

}  // namespace content
