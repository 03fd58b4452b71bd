#pragma once
// The native host bridge. Minimal stand-in to be filled in (the host protocol, the
// listener, the back key): it is the one bridge object kept across scenes, fills the
// label tables when it starts, and an interstitial request completes at once, since
// no host is attached.

#include "engine/core/object.h"

#include <functional>

class AdsManagerInfo : public engine::Component {
 public:
  // The bridge kept across scenes, once it exists.
  static inline engine::Ref<AdsManagerInfo> Instance;

  // Makes the bridge object if there is none yet (the first scene to run calls it).
  static void Ensure();

  void AddInsertScreenAds(const std::function<void()>& callback) {
    if (callback) callback();
  }

 protected:
  void Awake() override;
  void Start() override;
};
