#pragma once
// Photo sharing from the level end screen. Minimal stand-in to be filled in (the photo,
// the file, the host share request): it keeps the last share asked for.

#include "engine/core/object.h"

#include <cstdint>
#include <string>

class PhotoLab : public engine::Component {
 public:
  struct Share {
    int32_t level = -1;
    int32_t stars = 0;
    std::string text;
  };

  void SharePhotoLevels(int32_t level, int32_t stars, std::string text) {
    lastShare = {level, stars, std::move(text)};
  }
  Share lastShare;
};
