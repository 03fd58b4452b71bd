#pragma once
// The host protocol's command codes and result keys, the channel's fixed identifiers, and the
// channel switches that only the switch-state reply changes at run time.

#include <string>

namespace services {
struct SwitchStateReply;
}

struct Const {
  // Requests to the host, and the host's answers (8 and 9). 1, 3, 4, 5 and 30 belong to the host
  // protocol but the game never sends them.
  static constexpr int NATIVE_CMD_INIT = 1;
  static constexpr int NATIVE_CMD_INIT_AD = 2;
  static constexpr int NATIVE_CMD_HIDE_COVER = 3;
  static constexpr int NATIVE_CMD_VIBRATE = 4;
  static constexpr int NATIVE_CMD_SHOW_MORE = 5;
  static constexpr int CMD_SHOW_VIEDO = 6;
  static constexpr int CMD_SHOW_VIEDO_FAIL = -6;
  static constexpr int CMD_SHOW_INTERSTITIAL = 7;
  static constexpr int CMD_CLOSE_VIEDO = 8;
  static constexpr int CMD_CLOSE_INTERSTITIAL = 9;
  static constexpr int CMD_SHOW_BANNER = 10;
  static constexpr int CMD_HIDE_BANNER = 11;
  static constexpr int CMD_CLICK_YINSI = 30;

  static constexpr const char* FLAG = "flag";
  static constexpr const char* FLAG_TRUE = "1";
  static constexpr const char* FLAG_FALSE = "0";

  static constexpr int GAME_ID = 1028;
  static constexpr int PLAT_ID = 1117;
  static constexpr int VERSION_CODE = 1100;
  // The switch-state service: the settings' switch_server and its fixed path.
  static constexpr const char* kSwitchPath = "/s/SwitchingState.aspx";
  static std::string SERVER_URL();

  // Channel switches. Only forceToExit is read (by the bridge's start-up request).
  static inline bool adShow = false;
  static inline bool permanent_banner = false;
  static inline bool inference_status = false;
  static inline bool little_native_ad = false;
  static inline bool box_status = false;
  static inline bool table_screen = false;
  static inline int table_screen_rate = 50;
  static inline int interstitialRate = 0;
  static inline int notchHeight = 0;
  static inline bool forceToExit = false;
  static inline bool excludeForce = true;
  static inline bool autoVedio = false;

  // A reply that validated whole: status 1 turns advertising on and sets the listed switches;
  // any other status changes nothing. Returns whether anything was applied.
  static bool ApplySwitchState(const services::SwitchStateReply& reply);

  // Tests only: every switch back to its value at process start.
  static void ResetSwitchesForTests();
};
