#pragma once
// A stand-in host for play and QA on desktop: it keeps the rewarded-video and interstitial
// requests it is given and answers each after a set delay, or when told to (the driver's orders).
// Banner and start-up requests are only recorded, since the protocol has no answer for them.

#include "engine/host/host.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace engine::host {

class SimulatedHost final : public Host {
 public:
  // What the host reports about a request.
  enum class Answer {
    Watched,             // the rewarded video played to its end
    Closed,              // the player closed the rewarded video before its end
    Failed,              // the oldest request could not be shown (video or interstitial)
    InterstitialClosed,  // the interstitial was shown and closed
  };
  static std::optional<Answer> AnswerNamed(std::string_view name);  // "watched", "interstitial_closed", ...

  struct Pending {
    int cmd = 0;  // the request's command code
    Request request;
    double askedAt = 0;  // unscaled game seconds (the frame before it was handed over)
  };

  // delaySeconds >= 0: a request is answered by itself that long after it was made (a video as
  // watched, an interstitial as closed); < 0: only on orders.
  explicit SimulatedHost(double delaySeconds = 2.0) : delay_(delaySeconds) {}

  std::string_view kind() const override { return "simulated"; }
  bool attached() const override { return true; }
  void sendToNative(const Request& dic) override;
  void Update(double now) override;

  // Answers the oldest pending request the answer fits; false when none is pending.
  bool Order(Answer answer);

  double delay() const { return delay_; }
  void setDelay(double seconds) { delay_ = seconds; }
  const std::deque<Pending>& pending() const { return pending_; }
  // What the banner and start-up requests left behind.
  std::optional<bool> bannerShown() const { return bannerShown_; }
  bool initialised() const { return initialised_; }
  const std::string& exitFlag() const { return exitFlag_; }  // "exit" of the start-up request
  int64_t requestsReceived() const { return received_; }

  // Command codes the host speaks (the game's own table names them too).
  static constexpr int kInitAd = 2, kShowVideo = 6, kVideoFailed = -6, kShowInterstitial = 7, kCloseVideo = 8,
                       kCloseInterstitial = 9, kShowBanner = 10, kHideBanner = 11;

 private:
  void Reply(int cmd, bool flag) const;

  double delay_;
  double now_ = 0;
  std::deque<Pending> pending_;
  std::optional<bool> bannerShown_;
  bool initialised_ = false;
  std::string exitFlag_;
  int64_t received_ = 0;
};

}  // namespace engine::host
