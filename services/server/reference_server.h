#pragma once
// The routes of the reference services on a cpp-httplib server: identity check, play-time record,
// time and switch state. The server's owner binds, listens and stops it.

#include "services/server/service_config.h"

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <string>

namespace services {

// Seconds since 1970-01-01 UTC as the service sees them (the machine clock plus the offset).
using ServiceClock = std::function<int64_t()>;

ServiceClock SystemClockWithOffset(int64_t offsetS);

// Adds every route; config and clock are copied into the handlers.
void AddRoutes(httplib::Server& server, const ServiceConfig& config, ServiceClock clock);

// One line per request to `sink`: method, path (cut if long) and status, never the query, which
// holds identity numbers and names.
void LogRequests(httplib::Server& server, std::function<void(std::string)> sink);

}  // namespace services
