#pragma once
// Settings of the reference services (--config FILE): the clock shift, the switch-state answer, the
// identity numbers registered to a name and the other origins allowed to read the replies. Every key is
// optional; services/README.md lists them.

#include "engine/net/json_read.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct ServiceConfig {
  int64_t clockOffsetS = 0;  // added to the machine clock for every answer that depends on time
  engine::Json switchState;  // the object the switch-state service answers (before encoding it)
  std::map<std::string, std::string> holders;  // identity number -> the name registered to it
  std::vector<std::string> allowedOrigins;     // pages of other origins that may read the replies
  // Connections: a whole request's time limit and how many connections one peer address may hold.
  int64_t requestDeadlineMs = 10'000;
  int64_t connectionsPerPeer = 64;
};

struct ServiceConfigResult {
  std::optional<ServiceConfig> config;
  std::string error;
};

ServiceConfig DefaultServiceConfig();
ServiceConfigResult ParseServiceConfig(std::string_view text, std::string_view source = "config");
ServiceConfigResult LoadServiceConfig(const std::string& path);

}  // namespace services
