#pragma once
// The ad mediation service the advertising manager starts (a platform package on a phone): rewarded
// ads with display listeners that report state strings, and a banner. DesktopAdMediation stands in
// for it where there is none; it reports whatever it is told to.

#include <functional>
#include <string>

namespace engine::host {

class AdMediation {
 public:
  // adState is the service's state string ("incentivized_result_complete", "audio_starting", ...).
  using DisplayListener = std::function<void(const std::string& adState, const std::string& adTag)>;

  virtual ~AdMediation() = default;
  virtual void Start(const std::string& appKey, int flags) = 0;
  virtual void FetchRewarded() = 0;
  virtual void SetInterstitialListener(DisplayListener listener) = 0;
  virtual void SetRewardedListener(DisplayListener listener) = 0;
  virtual void ShowBanner(const std::string& position) = 0;
  virtual bool IsRewardedAvailable() const = 0;

  // The service a platform installed (nullptr: none; the game then makes a desktop stand-in).
  static AdMediation* Installed();
  static void Install(AdMediation* mediation);
};

class DesktopAdMediation final : public AdMediation {
 public:
  void Start(const std::string& appKey, int flags) override;
  void FetchRewarded() override { ++fetches_; }
  void SetInterstitialListener(DisplayListener listener) override { interstitial_ = std::move(listener); }
  void SetRewardedListener(DisplayListener listener) override { rewarded_ = std::move(listener); }
  void ShowBanner(const std::string& position) override { bannerPosition_ = position; }
  bool IsRewardedAvailable() const override { return available_; }

  // What a real service would do on its own: report a state to the listeners.
  void EmitRewarded(const std::string& adState, const std::string& adTag = "") const;
  void EmitInterstitial(const std::string& adState, const std::string& adTag = "") const;
  void setAvailable(bool available) { available_ = available; }

  bool started() const { return started_; }
  const std::string& appKey() const { return appKey_; }
  int fetches() const { return fetches_; }
  // "" until a banner is shown.
  const std::string& bannerPosition() const { return bannerPosition_; }

 private:
  bool started_ = false;
  std::string appKey_;
  int fetches_ = 0;
  bool available_ = true;  // the stand-in always has an ad to offer
  std::string bannerPosition_;
  DisplayListener interstitial_, rewarded_;
};

}  // namespace engine::host
