/*
 * Plays the native application's part: it queues requests to show ads and answers them with JSON
 * text, either after a delay or when ordered to. sendToNative records requests, Update answers
 * those that are due, and Order answers one by hand. Both end in Reply, which posts through the
 * base class's outbox.
 */
#include "engine/host/simulated_host.h"

#include "engine/core/log.h"

#include <charconv>
#include <utility>

namespace engine::host {
namespace {

std::optional<int> CmdOf(const Request& dic) {
  const auto it = dic.find("cmd");
  if (it == dic.end()) return std::nullopt;
  int cmd = 0;
  const std::string& s = it->second;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), cmd);
  // Requires the whole text to be a number: "12x" parses as 12 but stops early, so it is rejected.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return cmd;
}

}  // namespace

std::optional<SimulatedHost::Answer> SimulatedHost::AnswerNamed(std::string_view name) {
  if (name == "watched") return Answer::Watched;
  if (name == "closed") return Answer::Closed;
  if (name == "failed") return Answer::Failed;
  if (name == "interstitial_closed") return Answer::InterstitialClosed;
  return std::nullopt;
}

void SimulatedHost::sendToNative(const Request& dic) {
  ++received_;
  const std::optional<int> cmd = CmdOf(dic);
  if (!cmd) {
    Log::Warning("simulated host: a request without a decimal \"cmd\" is ignored");
    return;
  }
  switch (*cmd) {
    case kShowVideo:
    case kShowInterstitial:
      // now_ is the time of the last Update, so the wait is counted from there.
      pending_.push_back({*cmd, dic, now_});
      break;
    case kShowBanner:
      bannerShown_ = true;
      break;
    case kHideBanner:
      bannerShown_ = false;
      break;
    case kInitAd: {
      initialised_ = true;
      const auto exit = dic.find("exit");
      exitFlag_ = exit == dic.end() ? "" : exit->second;
      break;
    }
    default:
      break;  // -6 and codes the host does not act on: nothing to show
  }
}

void SimulatedHost::Update(double now) {
  now_ = now;
  // A negative delay turns automatic answers off; requests then wait for Order. now_ is set first
  // so that new requests still get a current time.
  if (delay_ < 0) return;
  // Requests are queued in asking order, so the loop can stop at the first one not yet due. With a
  // delay of 2, one asked at 10 is answered once now reaches 12.
  while (!pending_.empty() && now - pending_.front().askedAt >= delay_) {
    const Pending p = std::move(pending_.front());
    pending_.pop_front();
    Reply(p.cmd == kShowVideo ? kCloseVideo : kCloseInterstitial, true);
  }
}

bool SimulatedHost::Order(Answer answer) {
  const bool wantsVideo = answer == Answer::Watched || answer == Answer::Closed;
  const bool wantsInterstitial = answer == Answer::InterstitialClosed;
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    const bool video = it->cmd == kShowVideo;
    // Failed sets neither wish, so it takes the oldest request of either kind and answers with
    // flag "0". The other answers skip requests of the wrong kind.
    if ((wantsVideo && !video) || (wantsInterstitial && video)) continue;
    pending_.erase(it);
    Reply(video ? kCloseVideo : kCloseInterstitial, answer == Answer::Watched || wantsInterstitial);
    return true;
  }
  return false;
}

void SimulatedHost::Reply(int cmd, bool flag) const {
  PostAnswer("{\"cmd\":" + std::to_string(cmd) + ",\"flag\":\"" + (flag ? "1" : "0") + "\"}");
}

}  // namespace engine::host
