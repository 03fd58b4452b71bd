/*
 * Lets web pages from a fixed list of origins read this server's replies: one check of the
 * request's Origin header steers both the preflight answer and the header added to each response.
 */
#include "services/server/cross_origin.h"

#include <algorithm>
#include <memory>

namespace services {
namespace {

bool IsHostOrPortChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':' || c == '[' || c == ']';
}

}  // namespace

bool IsOrigin(std::string_view text) {
  std::string_view rest;
  if (text.substr(0, 7) == "http://") {
    rest = text.substr(7);
  } else if (text.substr(0, 8) == "https://") {
    rest = text.substr(8);
  } else {
    return false;
  }
  return !rest.empty() && rest.front() != ':' && std::all_of(rest.begin(), rest.end(), IsHostOrPortChar);
}

void AllowCrossOrigin(httplib::Server& server, std::vector<std::string> origins) {
  // Shared: both handlers read the one list, and the server copies each handler it is given.
  auto allowed = std::make_shared<const std::vector<std::string>>(std::move(origins));
  const auto isAllowed = [allowed](const httplib::Request& req) {
    const std::string origin = req.get_header_value("Origin");
    return !origin.empty() && std::find(allowed->begin(), allowed->end(), origin) != allowed->end();
  };
  // Runs for preflight answers too, so the OPTIONS handler leaves Access-Control-Allow-Origin to
  // it. The server holds one such handler; setting another replaces this.
  server.set_post_routing_handler([isAllowed](const httplib::Request& req, httplib::Response& res) {
    // Caches must not hand one origin's permission to another.
    res.set_header("Vary", "Origin");
    if (isAllowed(req)) res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
  });
  server.Options(R"(/.*)", [isAllowed](const httplib::Request& req, httplib::Response& res) {
    res.status = 204;
    // An unlisted origin still gets 204, but without permission headers the browser withholds the
    // real request.
    if (!isAllowed(req)) return;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  });
}

}  // namespace services
