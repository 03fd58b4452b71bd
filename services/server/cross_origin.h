#pragma once
// Which web pages of another origin may read the services' replies. The web game is served from the
// services' own origin and needs none; any origin not named in the settings gets no permission, so a
// page the player happens to open cannot read an identity answer.

#include <httplib.h>

#include <string>
#include <string_view>
#include <vector>

namespace services {

// An origin as a browser sends it: "http://" or "https://", a host, an optional port, nothing after.
bool IsOrigin(std::string_view text);

// Replies to a request from one of `origins` allow that origin to read them, and its preflights
// (OPTIONS) are answered with the methods and header the game uses; other origins get neither.
void AllowCrossOrigin(httplib::Server& server, std::vector<std::string> origins);

}  // namespace services
