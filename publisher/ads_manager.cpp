#include "publisher/ads_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "publisher/ads_manager_info.h"
#include "publisher/services.h"

#include <algorithm>
#include <cmath>
#include <utility>

void AdsManager::Awake() {
  mediation_ = engine::host::AdMediation::Installed();
  if (mediation_ == nullptr) {
    standIn_ = std::make_unique<engine::host::DesktopAdMediation>();
    mediation_ = standIn_.get();
  }
  mediation_->Start(Services::Settings().adAppKey, 0);
  mediation_->FetchRewarded();
  // The service may report after this manager is gone (an engine shut down in a test).
  const engine::Ref<AdsManager> self = this;
  mediation_->SetInterstitialListener([self](const std::string& state, const std::string& tag) {
    if (AdsManager* live = self.get()) live->InterstitialCallback(state, tag);
  });
  mediation_->SetRewardedListener([self](const std::string& state, const std::string& tag) {
    if (AdsManager* live = self.get()) live->VideoCallback(state, tag);
  });
  mediation_->ShowBanner(kBannerPosition);
  isVideoReady = mediation_->IsRewardedAvailable();
}

void AdsManager::Start() { StartSequence(AvailabilityLoop()); }

engine::Sequence AdsManager::AvailabilityLoop() {
  for (;;) {
    co_await engine::Wait(kAvailabilityPeriod);
    isVideoReady = mediation_->IsRewardedAvailable();
  }
}

bool AdsManager::IsVideoReady() const { return isVideoReady && playing_.empty(); }

std::string AdsManager::VideoLine(int id) {
  // The video's number pairs the line written when it is asked for with the one when it pays.
  return "看视频获得奖励----------------------video " + std::to_string(id);
}

void AdsManager::ShowVideo(std::function<void(bool)> callback) {
  const int id = ++lastVideoId_;
  engine::Log::Info(VideoLine(id));
  AdsManagerInfo* bridge = AdsManagerInfo::Instance.get();
  const engine::Ref<AdsManager> self = this;
  if (bridge == nullptr || !bridge->HostAttached()) {
    // The bridge completes the request at once; the game plays the video itself.
    auto start = [self, id, callback = std::move(callback)]() mutable {
      if (AdsManager* live = self.get()) live->StartLocalVideo(id, std::move(callback));
    };
    if (bridge != nullptr) {
      bridge->PlayAdsVideo(std::move(start));
    } else {
      start();
    }
    return;
  }
  // The host keeps one video request at a time; a second one would take the first's answer.
  if (!playing_.empty()) {
    engine::Log::Warning("a rewarded video is already playing, so video " + std::to_string(id) +
                         " is not shown and earns nothing");
    if (callback) callback(false);
    return;
  }
  playing_.push_back({id, std::move(callback), -1, {}});
  Refresh();
  bridge->PlayAdsVideo(
      [self, id] {
        if (AdsManager* live = self.get()) live->FinishVideo(id, true);
      },
      [self, id] {
        if (AdsManager* live = self.get()) live->FinishVideo(id, false);
      });
}

void AdsManager::StartLocalVideo(int id, std::function<void(bool)> callback) {
  playing_.push_back({id, std::move(callback), engine::Engine::Current().time() + kLocalVideoSeconds, {}});
  playing_.back().reward = StartSequence(RewardSequence(id));
  Refresh();
}

engine::Sequence AdsManager::RewardSequence(int id) {
  co_await engine::Wait(kLocalVideoSeconds);
  FinishVideo(id, true);
}

void AdsManager::FinishVideo(int id, bool success) {
  const auto it =
      std::find_if(playing_.begin(), playing_.end(), [id](const Playing& p) { return p.id == id; });
  if (it == playing_.end()) return;  // already completed: a late or second answer pays nothing
  Playing done = std::move(*it);
  playing_.erase(it);
  done.reward.Stop();
  Refresh();
  engine::Log::Info(VideoLine(id) + (success ? "" : " (no reward)"));
  if (success) isVideoReady = false;
  if (done.callback) done.callback(success);
}

void AdsManager::Refresh() {
  videoCallback = playing_.empty() ? nullptr : playing_.back().callback;
  UpdatePanel();
}

void AdsManager::UpdatePanel() {
  VideoPanel* panel = videoPanel.get();
  if (panel == nullptr) return;
  if (playing_.empty()) {
    panel->Hide();
    return;
  }
  // The countdown of the local video that pays first; a host's video shows no countdown.
  double soonest = -1;
  for (const Playing& p : playing_) {
    if (p.endsAt >= 0 && (soonest < 0 || p.endsAt < soonest)) soonest = p.endsAt;
  }
  if (soonest < 0) {
    panel->Show(std::nullopt);
    return;
  }
  const double left = std::max(0.0, soonest - engine::Engine::Current().time());
  panel->Show(static_cast<int>(std::ceil(left - 1e-9)));
}

void AdsManager::Update() {
  if (!playing_.empty()) UpdatePanel();
}

void AdsManager::VideoCallback(const std::string& adState, const std::string& /*adTag*/) {
  if (adState == "incentivized_result_complete") {
    interstitialCounter = 0;
    if (!playing_.empty()) FinishVideo(playing_.back().id, true);
  } else if (adState == "incentivized_result_incomplete") {
    if (!playing_.empty()) FinishVideo(playing_.back().id, false);
  } else {
    Mute(adState);
  }
}

void AdsManager::InterstitialCallback(const std::string& adState, const std::string& /*adTag*/) {
  Mute(adState);
}

void AdsManager::Mute(const std::string& adState) {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (audio == nullptr) return;
  engine::AudioMixer& mixer = audio->mixer();
  if (adState == "audio_starting") {
    // Kept from the first start only: a second start must not remember the muted 0.
    if (!muted_) volumeBeforeMute_ = mixer.MasterVolume();
    muted_ = true;
    mixer.SetMasterVolume(0);
  } else if (adState == "audio_finished") {
    if (muted_) mixer.SetMasterVolume(volumeBeforeMute_);
    muted_ = false;
  }
}
