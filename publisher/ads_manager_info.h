#pragma once
// The native host bridge. Minimal stand-in to be filled in (the host protocol, the
// listener): an interstitial request completes at once, since no host is attached.

#include "engine/core/object.h"

#include <functional>

class AdsManagerInfo : public engine::Component {
 public:
  // The bridge kept across scenes, once it exists.
  static inline engine::Ref<AdsManagerInfo> Instance;

  void AddInsertScreenAds(const std::function<void()>& callback) {
    if (callback) callback();
  }
};
