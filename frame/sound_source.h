#pragma once
// Minimal stand-in for the engine's sound component, to be filled in when the audio
// layer's scene component lands: it only remembers whether it was asked to play.

#include "engine/core/object.h"

#include <cstdint>

class SoundSource : public engine::Component {
 public:
  bool loop = false;

  void Play() {
    playing_ = true;
    ++playCount_;
  }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int32_t playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  int32_t playCount_ = 0;
};
