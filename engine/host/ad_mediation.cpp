#include "engine/host/ad_mediation.h"

#include "engine/core/log.h"

namespace engine::host {
namespace {

AdMediation* g_installed = nullptr;

}  // namespace

AdMediation* AdMediation::Installed() { return g_installed; }

// Replaces any earlier pointer without deleting it; nullptr uninstalls.
void AdMediation::Install(AdMediation* mediation) { g_installed = mediation; }

void DesktopAdMediation::Start(const std::string& appKey, int /*flags*/) {
  started_ = true;
  appKey_ = appKey;
  // Never the key itself: it is the publisher account's.
  Log::Info("ad mediation stand-in started with a key of " + std::to_string(appKey.size()) + " characters");
}

void DesktopAdMediation::EmitRewarded(const std::string& adState, const std::string& adTag) const {
  // Calling an empty std::function throws, so a state reported before a listener is set is
  // dropped.
  if (rewarded_) rewarded_(adState, adTag);
}

void DesktopAdMediation::EmitInterstitial(const std::string& adState, const std::string& adTag) const {
  if (interstitial_) interstitial_(adState, adTag);
}

}  // namespace engine::host
