/*
 * Builds the switch service address from the settings and copies a reply's switches into the
 * static fields, which keep their values until the next accepted reply or a test reset.
 */
#include "publisher/const.h"

#include "publisher/services.h"
#include "services/replies/service_replies.h"

std::string Const::SERVER_URL() { return Services::Settings().switchServer + kSwitchPath; }

bool Const::ApplySwitchState(const services::SwitchStateReply& reply) {
  if (reply.status != 1) return false;
  adShow = true;
  // Switch numbers the game knows; any other number in the reply is the channel's and ignored.
  const std::pair<const char*, bool*> known[] = {
      {"1002", &permanent_banner}, {"1011", &forceToExit}, {"1014", &autoVedio}};
  for (const auto& [number, field] : known) {
    const auto it = reply.switches.find(number);
    // A number missing from the reply leaves its switch as it was; a listed one is on only for 1,
    // so 0 or 2 turns it off.
    if (it != reply.switches.end()) *field = it->second == 1;
  }
  return true;
}

void Const::ResetSwitchesForTests() {
  adShow = false;
  permanent_banner = false;
  inference_status = false;
  little_native_ad = false;
  box_status = false;
  table_screen = false;
  table_screen_rate = 50;
  interstitialRate = 0;
  notchHeight = 0;
  forceToExit = false;
  excludeForce = true;
  autoVedio = false;
}
