#pragma once
// The persistent advertising manager: screens ask it for rewarded videos. It starts the ad
// mediation service (banner, rewarded-ad availability) and serves each video through the host
// bridge: with a host, the host's answer completes the caller; without one the video is shown
// here as a full-screen panel and pays its reward 2 s of game time after it was asked for.

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/host/ad_mediation.h"
#include "frame/base_game_manager.h"
#include "publisher/video_panel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AdsManager : public BaseGameManager<AdsManager> {
 public:
  static constexpr std::string_view kManagerName = "AdsManager";
  static constexpr double kLocalVideoSeconds = 2.0;  // game time a video takes with no host
  static constexpr double kAvailabilityPeriod = 1.0;
  static constexpr const char* kBannerPosition = "bottom";

  // Reset when a rewarded ad of the mediation service completes; nothing else reads it.
  float interstitialCounter = 0;
  // The completion of the video that started last and has not completed yet.
  std::function<void(bool)> videoCallback;
  // The mediation service's last answer on whether it has a rewarded ad; cleared after a reward.
  bool isVideoReady = false;
  // Set by the template: the full-screen panel shown while a video plays.
  engine::Ref<VideoPanel> videoPanel;

  // Whether a rewarded video can be offered now (not while one is playing).
  bool IsVideoReady() const;
  // Plays a rewarded video, then calls `callback` once: true when the reward is earned.
  void ShowVideo(std::function<void(bool)> callback);
  void ShowInterstitial() {}  // interstitials go through the host bridge
  void TestAds() {}

  // The mediation service's display listeners.
  void VideoCallback(const std::string& adState, const std::string& adTag);
  void InterstitialCallback(const std::string& adState, const std::string& adTag);

  // Videos asked for and not completed yet.
  int videosPlaying() const { return static_cast<int>(playing_.size()); }
  engine::host::AdMediation& mediation() { return *mediation_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Playing {
    int id = 0;
    std::function<void(bool)> callback;
    double endsAt = -1;  // game time the local video pays; < 0: a host plays it
    engine::SequenceHandle reward;
  };

  void StartLocalVideo(int id, std::function<void(bool)> callback);
  engine::Sequence RewardSequence(int id);
  engine::Sequence AvailabilityLoop();
  // Completes one video (at most once) and tells its caller.
  void FinishVideo(int id, bool success);
  // After a video starts or ends: the latest callback and the panel.
  void Refresh();
  // Once per frame while a video plays: the countdown.
  void UpdatePanel();
  void Mute(const std::string& adState);
  static std::string VideoLine(int id);

  engine::host::AdMediation* mediation_ = nullptr;
  std::unique_ptr<engine::host::DesktopAdMediation> standIn_;  // when the platform installed none
  std::vector<Playing> playing_;
  int lastVideoId_ = 0;
  bool muted_ = false;
  float volumeBeforeMute_ = 1;
};
