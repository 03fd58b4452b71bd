/*
 * Builds a JSON snapshot of the advertising state and adds the "host" operation, with which a
 * driver client plays the part of the ad host. The snapshot gathers from the channel switches, the
 * running host link, the ad bridge and the ads manager; when one of the last three does not exist,
 * its fields are left out and the rest is still reported. The banner object collects entries from
 * the simulated host, the bridge and the mediation, so a client can compare what was requested
 * with what is shown.
 */
#include "app/ads_driver.h"

#include "engine/host/ad_mediation.h"
#include "engine/host/host.h"
#include "engine/host/simulated_host.h"
#include "publisher/ads_manager.h"
#include "publisher/ads_manager_info.h"
#include "publisher/const.h"

using nlohmann::json;

namespace {

// Null both when no host link is running and when the host is of another kind, so callers have one
// pointer to test.
engine::host::SimulatedHost* Simulated() {
  engine::host::HostLink* link = engine::host::HostLink::Current();
  return link ? dynamic_cast<engine::host::SimulatedHost*>(&link->host()) : nullptr;
}

json Switches() {
  return {{"adShow", Const::adShow},
          {"permanent_banner", Const::permanent_banner},
          {"inference_status", Const::inference_status},
          {"little_native_ad", Const::little_native_ad},
          {"box_status", Const::box_status},
          {"table_screen", Const::table_screen},
          {"table_screen_rate", Const::table_screen_rate},
          {"interstitialRate", Const::interstitialRate},
          {"notchHeight", Const::notchHeight},
          {"forceToExit", Const::forceToExit},
          {"excludeForce", Const::excludeForce},
          {"autoVedio", Const::autoVedio}};
}

// Three answers, not two: an empty optional becomes null, which a client can tell apart from
// "hidden".
json OnOff(const std::optional<bool>& shown) {
  return shown ? json(*shown ? "shown" : "hidden") : json(nullptr);
}

}  // namespace

json AdsState() {
  json ads = {{"switches", Switches()}};
  engine::host::HostLink* link = engine::host::HostLink::Current();
  json host = {{"kind", link ? std::string(link->host().kind()) : "none"}};
  json banner = json::object();
  if (engine::host::SimulatedHost* sim = Simulated()) {
    json requests = json::array();
    for (const auto& p : sim->pending()) requests.push_back({{"cmd", p.cmd}, {"askedAt", p.askedAt}});
    host["requests"] = std::move(requests);
    host["delay"] = sim->delay();
    host["initialised"] = sim->initialised();
    banner["host"] = OnOff(sim->bannerShown());
  }
  ads["host"] = std::move(host);
  if (AdsManagerInfo* bridge = AdsManagerInfo::Instance.get()) {
    using Kind = AdsManagerInfo::RequestKind;
    ads["pending"] = {{"video", bridge->IsPending(Kind::Video)},
                      {"videoFail", bridge->IsPending(Kind::Video, true)},
                      {"interstitial", bridge->IsPending(Kind::Interstitial)}};
    banner["requested"] = OnOff(bridge->bannerRequested());
  }
  if (AdsManager* manager = AdsManager::GetInstance()) {
    auto* standIn = dynamic_cast<engine::host::DesktopAdMediation*>(&manager->mediation());
    // The position comes from the desktop mediation type, so with another mediation the
    // "mediation" field is absent.
    if (standIn) banner["mediation"] = standIn->bannerPosition();
    ads["videoReady"] = manager->IsVideoReady();
    ads["videosPlaying"] = manager->videosPlaying();
    if (const VideoPanel* panel = manager->videoPanel.get()) {
      ads["video"] = {{"shown", panel->shown()}, {"text", panel->text()}};
    }
  }
  // Attached last because the blocks above fill it step by step; after the move the local object
  // must not be used again.
  ads["banner"] = std::move(banner);
  return ads;
}

void AddAdsOperations(Driver& driver) {
  driver.AddOperation("host", [](const json& rq, json& rp) -> std::string {
    engine::host::HostLink* link = engine::host::HostLink::Current();
    // A message needs just a running link, not the simulated host. It returns at once, so "delay"
    // or "answer" in the same request has no effect.
    if (rq.contains("message")) {
      if (!rq["message"].is_string()) return "\"message\" must be a string";
      if (!link) return "no host link is running";
      link->Post(rq["message"].get<std::string>());
      return {};
    }
    engine::host::SimulatedHost* sim = Simulated();
    if (!sim) return "the host is not the simulated one (set \"host\": \"simulated\" in the settings file)";
    // Applied before the answer: a request with both keeps the new delay even if the answer is
    // then refused.
    if (rq.contains("delay")) {
      if (!rq["delay"].is_number()) return "\"delay\" must be a number of seconds";
      sim->setDelay(rq["delay"].get<double>());
    }
    if (rq.contains("answer")) {
      // A value that is not a string becomes an empty optional, so it gets the same error as an
      // unknown name.
      const auto answer = rq["answer"].is_string()
                              ? engine::host::SimulatedHost::AnswerNamed(rq["answer"].get<std::string>())
                              : std::nullopt;
      if (!answer) return "\"answer\" must be one of watched, closed, failed, interstitial_closed";
      if (!sim->Order(*answer)) return "the simulated host has no request that answer fits";
    }
    // With neither "delay" nor "answer" the operation changes nothing and simply reports this
    // count.
    rp["requests"] = sim->pending().size();
    return {};
  });
}
