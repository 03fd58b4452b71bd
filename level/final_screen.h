#pragma once
// The level end screen. Minimal stand-in to be filled in (stars, buttons, sharing,
// rating prompts): it keeps what it was opened with.

#include "engine/core/object.h"

#include <cstdint>

class FinalScreen : public engine::Component {
 public:
  struct Opened {
    bool isFailed = false;
    int32_t starsBefore = 0;
    int32_t starsNow = 0;
  };

  void Init(bool isFailed, int32_t starsBefore, int32_t starsNow) {
    opened = {isFailed, starsBefore, starsNow};
  }
  Opened opened;
};
