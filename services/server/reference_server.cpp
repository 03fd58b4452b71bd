#include "services/server/reference_server.h"

#include "engine/core/log_excerpt.h"
#include "services/server/cross_origin.h"
#include "services/server/identity_check.h"

#include <chrono>
#include <memory>

namespace services {
namespace {

using engine::Json;

constexpr const char* kJson = "application/json; charset=utf-8";

// A parameter given twice has no one meaning ("cardno=<valid>&cardno=123"): whichever copy a
// route read, another reader could take the other. Such requests are refused before any route.
httplib::Server::Handler Unambiguous(httplib::Server::Handler route) {
  return [route = std::move(route)](const httplib::Request& req, httplib::Response& res) {
    for (auto it = req.params.begin(); it != req.params.end(); it = req.params.upper_bound(it->first)) {
      if (req.params.count(it->first) > 1) {
        res.status = 400;
        res.set_content(Json{{"error", "parameter \"" + it->first + "\" is repeated"}}.dump(), kJson);
        return;
      }
    }
    route(req, res);
  };
}

void AddIdentityRoute(httplib::Server& server, std::shared_ptr<const ServiceConfig> config,
                      ServiceClock clock) {
  server.Get("/php2/IDVerification.php",
             Unambiguous([config, clock](const httplib::Request& req, httplib::Response& res) {
               Json reply;
               if (!req.has_param("cardno") || !req.has_param("name")) {
                 reply = {{"result", static_cast<int32_t>(IdentityCode::Missing)}};
               } else {
                 // httplib has already percent-decoded both values. Neither is ever logged.
                 const IdentityVerdict verdict =
                     CheckIdentity(req.get_param_value("cardno"), req.get_param_value("name"),
                                   UtcDate(clock()), config->holders);
                 reply = {{"result", static_cast<int32_t>(verdict.code)}};
                 if (verdict.code == IdentityCode::Ok) reply["age"] = verdict.age;
               }
               res.set_content(reply.dump(), kJson);
             }));
}

void AddRecordRoutes(httplib::Server& server) {
  // The game sends nothing to these yet; they take any form and acknowledge it.
  const auto ack = [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Json{{"result", 0}}.dump(), kJson);
  };
  server.Post("/verified/input.php", Unambiguous(ack));
  server.Post("/verified/output.php", Unambiguous(ack));
}

void AddTimeRoute(httplib::Server& server, ServiceClock clock) {
  server.Get("/time.php", [clock](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(clock()), "text/plain; charset=utf-8");
  });
}

void AddSwitchRoute(httplib::Server& server, std::shared_ptr<const ServiceConfig> config) {
  server.Post("/s/SwitchingState.aspx",
              Unambiguous([config](const httplib::Request& req, httplib::Response& res) {
                const Json& state = config->switchState;
                // Another product, platform, or a form without the three numbers gets an answer that is not
                // valid (status "0", no switches), as the real service does for products it does not know.
                const auto field = [&](const char* name) {
                  return engine::ParseInt32Text(req.get_param_value(name));
                };
                const auto gameid = field("gameid");
                const auto platid = field("platid");
                const bool known = gameid && platid && field("versionnumber") &&
                                   gameid == engine::ParseInt32Text(state.value("gameid", "")) &&
                                   platid == engine::ParseInt32Text(state.value("platid", ""));
                Json answer = state;
                if (!known) {
                  answer["status"] = "0";
                  answer["data"] = Json::object();
                }
                // The body is the object's text encoded once more as a JSON string.
                res.set_content(Json(answer.dump()).dump(), kJson);
              }));
}

}  // namespace

ServiceClock SystemClockWithOffset(int64_t offsetS) {
  return [offsetS] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + offsetS;
  };
}

void AddRoutes(httplib::Server& server, const ServiceConfig& config, ServiceClock clock) {
  auto shared = std::make_shared<const ServiceConfig>(config);
  AddIdentityRoute(server, shared, clock);
  AddRecordRoutes(server);
  AddTimeRoute(server, clock);
  AddSwitchRoute(server, shared);
  server.set_payload_max_length(64 * 1024);
  AllowCrossOrigin(server, config.allowedOrigins);
}

void LogRequests(httplib::Server& server, std::function<void(std::string)> sink) {
  // The method and path come from the client: either may be as long as the library lets a request
  // line be, so both are cut.
  server.set_logger([sink = std::move(sink)](const httplib::Request& req, const httplib::Response& res) {
    sink(engine::LogExcerpt(req.method, 16) + " " + engine::LogExcerpt(req.path) + " " +
         std::to_string(res.status));
  });
}

}  // namespace services
