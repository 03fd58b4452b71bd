/*
 * Logs an excerpt of each host result, then hands the bridge the whole text.
 */
#include "publisher/ex_activity_listener.h"

#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"
#include "publisher/ads_manager_info.h"

void ExActivityListener::sendToGame(const std::string& ss) {
  engine::Log::Info("==============" + engine::LogExcerpt(ss));
  // With no bridge, the result is dropped after logging.
  if (AdsManagerInfo* bridge = AdsManagerInfo::Instance.get()) bridge->ReceiveJavaMessage(ss);
}
