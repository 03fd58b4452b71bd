#pragma once
// The native host bridge: the one object kept across scenes through which the game asks the host
// for rewarded videos, interstitials and the banner, and reads the host's answers. It also fills
// the label tables when it starts and, when the settings ask for it, fetches the channel switches.

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/host/host.h"
#include "publisher/ex_activity_listener.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AdsManagerInfo : public engine::Component {
 public:
  // What a request asks for; each kind keeps its own pending completions, so an interstitial asked
  // while a video plays cannot take the video's completion.
  enum class RequestKind { Video, Interstitial, Banner, Count };

  // The bridge kept across scenes, once it exists.
  static inline engine::Ref<AdsManagerInfo> Instance;

  // Makes the bridge object if there is none yet (the first scene to run calls it).
  static void Ensure();

  // Set in the scene: false keeps the bridge away from the host and composes no request.
  bool isOpen = true;
  // The start-up request has been composed (once per run of the game).
  bool hasInit = false;

  void checkInit();
  // A rewarded video. Without a host the success completion runs at once; with one, the host's
  // answer runs onSuccessful (watched) or onFail (closed before the end, or not shown).
  void PlayAdsVideo(std::function<void()> onSuccessful, std::function<void()> onFail = {});
  void PlayAdsVideoFail(std::function<void()> onFail);
  void AddInsertScreenAds(std::function<void()> onSuccessful);
  void ShowBanner(std::function<void()> onSuccessful);
  void HideBanner(std::function<void()> onSuccessful);

  // The single exit toward the host.
  void sendToNative(const engine::host::Request& dic);

  // Entry points for the host's results (the listener calls the first on the main loop).
  void ReceiveJavaMessage(const std::string& mes);
  void ReceiveVideoReward();
  void ReceiveVideoFail();

  // Posts the game's identifiers to the switch-state service and applies a reply that validates.
  engine::Sequence RequestServer();

  // True when requests go to a host that answers them; false: the bridge completes them itself.
  bool HostAttached() const;
  // Whether a completion of that kind waits for the host.
  bool IsPending(RequestKind kind, bool failure = false) const;
  // What the last banner request asked for (none yet: nullopt).
  std::optional<bool> bannerRequested() const { return bannerRequested_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Pending {
    std::function<void()> onRewardedSuccessful;
    std::function<void()> onRewardedFail;
  };

  Pending& Slot(RequestKind kind) { return pending_[static_cast<size_t>(kind)]; }
  // Runs one completion of the kind and forgets both, since the request is over either way.
  void Complete(RequestKind kind, bool success);
  void Compose(int cmd, engine::host::Request extra = {});

  engine::host::HostLink* host_ =
      nullptr;  // taken in Awake when isOpen; the link outlives the engine's objects
  std::unique_ptr<ExActivityListener> listener_;
  std::array<Pending, static_cast<size_t>(RequestKind::Count)> pending_;
  std::optional<bool> bannerRequested_;
};
