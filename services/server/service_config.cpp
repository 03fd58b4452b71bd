/*
 * Turns JSON settings text into a ServiceConfig, or into an error that names the source and, where
 * one is at fault, the key. Parsing starts from the defaults and walks the root object's members,
 * handing most values to a reader that writes into the config and returns an empty string for
 * success or the reason for refusal. The first refusal ends the parse with no config, so a caller
 * never sees a half-read one. Loading from a path only adds reading the file.
 */
#include "services/server/service_config.h"

#include "engine/config/config.h"
#include "services/server/cross_origin.h"

#include <algorithm>
#include <array>

namespace services {
namespace {

using engine::Json;

// The answer's text members; "data" is the one object.
constexpr std::array<std::string_view, 6> kSwitchTextMembers = {"gameid",   "platid",        "gamename",
                                                                "platname", "Versionnumber", "status"};

// The switches as a fresh build ships them: advertising answered as valid, every switch off.
Json DefaultSwitchState() {
  return Json{
      {"gameid", "1028"},
      {"gamename", "Cooravel"},
      {"platid", "1117"},
      {"platname", "Android"},
      {"Versionnumber", "1100"},
      {"status", "1"},
      {"data", {{"1002", {{"status", "0"}}}, {"1011", {{"status", "0"}}}, {"1014", {{"status", "0"}}}}}};
}

// Takes quoted integers only: "1" passes, the JSON number 1 does not, because the switch route
// reads gameid and platid back as text.
bool IsIntText(const Json& v) {
  return v.is_string() && engine::ParseInt32Text(v.get<std::string>()).has_value();
}

std::string ReadSwitchState(const Json& v, ServiceConfig& c) {
  if (!v.is_object()) return "must be an object";
  for (const auto& [member, value] : v.items()) {
    if (member == "data") {
      if (!value.is_object()) return "member \"data\" must be an object";
      for (const auto& [number, row] : value.items()) {
        if (!row.is_object() || row.size() != 1 || !row.contains("status") || !IsIntText(row["status"])) {
          return "switch \"" + number + "\" must be {\"status\": \"<integer>\"}";
        }
      }
    } else if (std::find(kSwitchTextMembers.begin(), kSwitchTextMembers.end(), member) ==
               kSwitchTextMembers.end()) {
      return "has no member \"" + member + "\"";
    } else if (!value.is_string()) {
      return "member \"" + member + "\" must be a string";
    } else if ((member == "status" || member == "gameid" || member == "platid") && !IsIntText(value)) {
      return "member \"" + member + "\" must be text holding an integer";
    }
    // A given member replaces its default whole, and members left out keep theirs. So "data"
    // holding only switch 1002 drops the default rows 1011 and 1014 from the answer.
    c.switchState[member] = value;
  }
  return {};
}

std::string ReadHolders(const Json& v, ServiceConfig& c) {
  if (!v.is_object()) return "must be an object of identity number to name";
  for (const auto& [number, name] : v.items()) {
    if (!name.is_string()) return "the name of a number must be a string";
    c.holders[number] = name.get<std::string>();
  }
  return {};
}

// Both ends of the range are allowed, and out is written only on success, so a refused value
// leaves what was there.
std::string ReadWholeNumber(const engine::Json& value, int64_t min, int64_t max, int64_t& out) {
  if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(max)) ||
      value.get<int64_t>() < min || value.get<int64_t>() > max) {
    return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  }
  out = value.get<int64_t>();
  return {};
}

std::string ReadAllowedOrigins(const Json& v, ServiceConfig& c) {
  if (!v.is_array()) return "must be a list of origins";
  for (const Json& origin : v) {
    // The type test has to come first: get_ref throws when the value is not a string.
    if (!origin.is_string() || !IsOrigin(origin.get_ref<const std::string&>()))
      return "must hold origins such as \"https://example.org:8000\" (a scheme, a host, an optional port)";
    c.allowedOrigins.push_back(origin.get<std::string>());
  }
  return {};
}

}  // namespace

ServiceConfig DefaultServiceConfig() {
  ServiceConfig c;
  c.switchState = DefaultSwitchState();
  return c;
}

ServiceConfigResult ParseServiceConfig(std::string_view text, std::string_view source) {
  const std::string where(source);
  const auto root = engine::ParseJson(text);
  if (!root) return {std::nullopt, where + ": not valid JSON"};
  if (!root->is_object()) return {std::nullopt, where + ": must be a JSON object"};
  ServiceConfig c = DefaultServiceConfig();
  for (const auto& [key, value] : root->items()) {
    std::string reason;
    if (key == "clock_offset_s") {
      // A century either way is plenty for tests and keeps the sum with the clock far from overflow.
      constexpr int64_t kMaxOffset = 100LL * 366 * 86400;
      // The unsigned test runs before the signed reads: 18446744073709551615 would turn into -1 as
      // int64_t and pass as a shift of one second back.
      if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() > kMaxOffset) ||
          value.get<int64_t>() > kMaxOffset || value.get<int64_t>() < -kMaxOffset) {
        reason = "must be a whole number of seconds within a century";
      } else {
        c.clockOffsetS = value.get<int64_t>();
      }
    } else if (key == "switch_state") {
      reason = ReadSwitchState(value, c);
    } else if (key == "holders") {
      reason = ReadHolders(value, c);
    } else if (key == "request_deadline_ms") {
      reason = ReadWholeNumber(value, 100, 600'000, c.requestDeadlineMs);
    } else if (key == "connections_per_peer") {
      reason = ReadWholeNumber(value, 1, 4096, c.connectionsPerPeer);
    } else if (key == "allowed_origins") {
      reason = ReadAllowedOrigins(value, c);
    } else {
      return {std::nullopt, where + ": unknown key \"" + key + "\""};
    }
    // The readers' reasons are worded to follow the key: with the source "config", a
    // request_deadline_ms of 50 gives: config: key "request_deadline_ms" must be a whole number
    // from 100 to 600000.
    if (!reason.empty()) return {std::nullopt, where + ": key \"" + key + "\" " + reason};
  }
  return {std::move(c), {}};
}

ServiceConfigResult LoadServiceConfig(const std::string& path) {
  const auto text = engine::ReadTextFile(path);
  if (!text) return {std::nullopt, path + ": cannot be read"};
  // The path is passed on as the source, so parse errors start with it just as the read error
  // above does.
  return ParseServiceConfig(*text, path);
}

}  // namespace services
