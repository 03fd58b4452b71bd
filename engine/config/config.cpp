/*
 * Turns a JSON settings text into a Config. ParseConfig starts from DefaultConfig, finds each
 * key's row in Rules() and lets that row's reader check and store the value, so an absent key
 * keeps its default. The first non-empty reason from a reader ends the parse, and the caller gets
 * an error naming source and key instead of a partly filled Config. LoadConfig puts ReadTextFile
 * in front of this, while CheckFontFile is a separate probe that parsing does not call.
 */
#include "engine/config/config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// The one table of defaults. The addresses are the loopback reference services started by
// cooravel-services on its default port; "{data}" is DefaultDataDir().
constexpr std::string_view kDefaultServer = "https://127.0.0.1:8443";
constexpr std::string_view kDefaultCaBundle = "{data}/certs/ca.pem";
constexpr std::string_view kDefaultBuildId = "c00a7e10c00a7e10c00a7e10c00a7e10";
constexpr std::string_view kDefaultAdAppKey = "0123456789abcdef0123456789abcdef";
#if defined(__EMSCRIPTEN__)
constexpr std::string_view kDefaultFont = "/fonts/cooravel.ttf";  // packed into the web page
#else
constexpr std::string_view kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
#endif
// Placeholders of the account's 18-character identifiers; a published build sets its own.
constexpr std::pair<std::string_view, std::string_view> kDefaultGameServiceIds[] = {
    {"achievementIDFinish5Levels", "CooravelAchiev0001"},
    {"achievementIDFinish10Levels", "CooravelAchiev0002"},
    {"achievementIDFinish20Levels", "CooravelAchiev0003"},
    {"achievementIDFinish30Levels", "CooravelAchiev0004"},
    {"achievementIDFinish40Levels", "CooravelAchiev0005"},
    {"achievementIDFinish50Levels", "CooravelAchiev0006"},
    {"achievementIDUnlock1Bird", "CooravelAchiev0007"},
    {"achievementIDUnlock5Bird", "CooravelAchiev0008"},
    {"achievementIDUnlock10Bird", "CooravelAchiev0009"},
    {"achievementIDPlay100Games", "CooravelAchiev0010"},
    {"achievementIDGet150Stars", "CooravelAchiev0011"},
    {"leaderboardIDStars", "CooravelLeader0001"},
    {"leaderboardIDFeeding", "CooravelLeader0002"},
};

// Accepts either letter case; Hex32 then stores the text as typed, without folding it.
bool IsHex32(const std::string& s) {
  if (s.size() != 32) return false;
  for (const char c : s) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// Replaces the first "{data}" only, 6 being the marker's length. DefaultConfig applies it to the
// built-in bundle path; a ca_bundle from the file is stored as written.
std::string ReplaceData(std::string_view pattern) {
  std::string s(pattern);
  const auto at = s.find("{data}");
  if (at != std::string::npos) s.replace(at, 6, DefaultDataDir());
  return s;
}

// One row per key: how to read it into Config. A reader returns an empty string on success,
// else the reason the value is refused.
struct KeyRule {
  std::string_view key;
  std::function<std::string(const Json&, Config&)> read;
};

// The member pointer selects the field, so one function makes the readers of several keys. Both
// arguments are captured by value because the reader lives on in Rules() after this call returns.
std::function<std::string(const Json&, Config&)> Text(std::string Config::*field, bool nonEmpty = true) {
  return [field, nonEmpty](const Json& v, Config& c) -> std::string {
    if (!v.is_string()) return std::string("must be a string, not ") + v.type_name();
    // get_ref throws when the type does not match, so the is_string test has to come first.
    if (nonEmpty && v.get_ref<const std::string&>().empty()) return "must not be empty";
    c.*field = v.get<std::string>();
    return {};
  };
}

std::function<std::string(const Json&, Config&)> Hex32(std::string Config::*field) {
  return [field](const Json& v, Config& c) -> std::string {
    if (!v.is_string()) return std::string("must be a string, not ") + v.type_name();
    if (!IsHex32(v.get<std::string>())) return "must be 32 hexadecimal characters";
    c.*field = v.get<std::string>();
    return {};
  };
}

// The host part of an address's authority: after any user information, without the port.
std::string HostOf(std::string_view address) {
  // Relies on "://" being present, which PrivateServer has established by the time it calls.
  address = address.substr(address.find("://") + 3);
  address = address.substr(0, address.find_first_of("/?#"));
  if (const auto at = address.rfind('@'); at != std::string_view::npos) address.remove_prefix(at + 1);
  // A bracketed IPv6 host contains colons itself, so it is cut after the bracket and not at a
  // colon. With no closing bracket, npos + 1 wraps to 0 and the host comes out empty, which
  // IsLoopbackHost refuses.
  if (address.starts_with('[')) return std::string(address.substr(0, address.find(']') + 1));
  return std::string(address.substr(0, address.find(':')));
}

bool IsLoopbackHost(std::string host) {
  for (char& ch : host) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 written as a plain dotted quad: four decimal parts, each 0-255.
  int parts = 0;
  size_t at = 0;
  // The <= gives a trailing dot one more round with an empty part, which is refused. After a
  // normal last part, at is size + 1 and the loop ends.
  while (at <= host.size()) {
    const size_t end = std::min(host.find('.', at), host.size());
    const std::string_view part = std::string_view(host).substr(at, end - at);
    // The length and digit tests run before stoi, which would throw on text without digits or on a
    // number too large for int.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    if (parts == 0 && part != "127") return false;
    ++parts;
    at = end + 1;
  }
  // Short forms fail here: "127.1" has only two parts.
  return parts == 4;
}

// A server that is sent identity data: plain http is only allowed to this machine (the tests'
// reference services), since anything else would carry the identity number in clear.
std::function<std::string(const Json&, Config&)> PrivateServer(std::string Config::*field) {
  return [field](const Json& v, Config& c) -> std::string {
    // Text stores the address before the scheme is checked, and the lines below read it back from
    // the field. A refused address therefore stays in c, which does no harm because ParseConfig
    // drops c on any error.
    if (std::string reason = Text(field)(v, c); !reason.empty()) return reason;
    std::string scheme = (c.*field).substr(0, (c.*field).find("://") + 1);
    for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme == "http:" && !IsLoopbackHost(HostOf(c.*field))) {
      return "must use https:// for a host other than this machine (identity data would travel in clear)";
    }
    return {};
  };
}

std::string ReadGameServiceIds(const Json& v, Config& c) {
  if (!v.is_object()) return std::string("must be an object of strings, not ") + v.type_name();
  for (const auto& [name, id] : v.items()) {
    // The names put in by DefaultConfig are the only ones allowed, so c must already hold the
    // defaults. Entries the file leaves out keep their default identifiers.
    if (!c.gameServiceIds.contains(name)) return "has no identifier named \"" + name + "\"";
    if (!id.is_string()) return "\"" + name + "\" must be a string, not " + std::string(id.type_name());
    c.gameServiceIds[name] = id.get<std::string>();
  }
  return {};
}

// Only JSON true and false pass; 0, 1 and "true" are refused.
std::function<std::string(const Json&, Config&)> Flag(bool Config::*field) {
  return [field](const Json& v, Config& c) -> std::string {
    if (!v.is_boolean()) return std::string("must be true or false, not ") + v.type_name();
    c.*field = v.get<bool>();
    return {};
  };
}

std::string ReadHost(const Json& v, Config& c) {
  if (!v.is_string()) return std::string("must be a string, not ") + v.type_name();
  const auto& kind = v.get_ref<const std::string&>();
  if (kind != "none" && kind != "simulated") return "must be \"none\" or \"simulated\"";
  c.host = kind;
  return {};
}

std::string ReadHostDelay(const Json& v, Config& c) {
  if (!v.is_number()) return std::string("must be a number of seconds, not ") + v.type_name();
  const double seconds = v.get<double>();
  // Negated so that NaN, which fails every comparison, would be refused as well. There is no lower
  // limit, since a negative delay has its own meaning: -1 and 3600 are stored, 3601 is not.
  if (!(seconds <= 3600)) return "must be at most 3600 seconds";
  c.hostDelay = seconds;
  return {};
}

std::string ReadRequestTimeout(const Json& v, Config& c) {
  if (!v.is_number()) return std::string("must be a number of seconds, not ") + v.type_name();
  const double seconds = v.get<double>();
  // Zero is refused and exactly 300 is accepted.
  if (!(seconds > 0 && seconds <= 300)) return "must be more than 0 and at most 300 seconds";
  c.requestTimeout = seconds;
  return {};
}

// A server key read from the file also says that the file names its servers.
std::function<std::string(const Json&, Config&)> Server(
    std::function<std::string(const Json&, Config&)> read) {
  return [read = std::move(read)](const Json& v, Config& c) -> std::string {
    std::string reason = read(v, c);
    // Set only once the wrapped reader has accepted the value, and even when that value equals the
    // default address.
    if (reason.empty()) c.serversNamed = true;
    return reason;
  };
}

// Built on the first call and shared by later parses; the readers keep no state between calls. A
// new key needs a row here, or ParseConfig reports it as unknown. Only the identity and record
// servers go through PrivateServer; the other two take any non-empty string.
const std::vector<KeyRule>& Rules() {
  static const std::vector<KeyRule> rules = {
      {"identity_server", Server(PrivateServer(&Config::identityServer))},
      {"record_server", Server(PrivateServer(&Config::recordServer))},
      {"time_server", Server(Text(&Config::timeServer))},
      {"switch_server", Server(Text(&Config::switchServer))},
      {"ca_bundle", Text(&Config::caBundle, /*nonEmpty=*/false)},
      {"build_id", Hex32(&Config::buildId)},
      {"ad_app_key", Hex32(&Config::adAppKey)},
      {"game_service_ids", ReadGameServiceIds},
      {"font", Text(&Config::font)},
      {"host", ReadHost},
      {"host_delay_s", ReadHostDelay},
      {"request_switches", Flag(&Config::requestSwitches)},
      {"quit_on_back", Flag(&Config::quitOnBack)},
      {"pictures", Flag(&Config::pictures)},
      {"request_timeout_s", ReadRequestTimeout},
  };
  return rules;
}

}  // namespace

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/cooravel";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/cooravel";
  }
  return "./cooravel-data";
}

// Fills the fields that have no initializer in the struct; host, hostDelay, the flags and
// requestTimeout keep the values given in config.h.
Config DefaultConfig() {
  Config c;
  c.identityServer = std::string(kDefaultServer);
  c.recordServer = std::string(kDefaultServer);
  c.timeServer = std::string(kDefaultServer);
  c.switchServer = std::string(kDefaultServer);
  c.caBundle = ReplaceData(kDefaultCaBundle);
  c.buildId = std::string(kDefaultBuildId);
  c.adAppKey = std::string(kDefaultAdAppKey);
  for (const auto& [name, id] : kDefaultGameServiceIds) c.gameServiceIds.emplace(name, id);
  c.font = std::string(kDefaultFont);
  return c;
}

ConfigResult ParseConfig(std::string_view text, std::string_view source) {
  const std::string where(source);
  // The JSON reader takes a NUL byte for the end of the text, so "{}\0anything" would pass.
  if (text.find('\0') != std::string_view::npos) return {std::nullopt, where + ": contains a NUL byte"};
  // With exceptions off, malformed text yields a discarded value, tested next, instead of a throw.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return {std::nullopt, where + ": not valid JSON"};
  if (!root.is_object()) return {std::nullopt, where + ": must be a JSON object, not " + root.type_name()};

  Config c = DefaultConfig();
  // The library's default object type is sorted by key, so with several bad keys the one reported
  // is the first in that order, not in the file.
  for (const auto& [key, value] : root.items()) {
    const KeyRule* rule = nullptr;
    for (const KeyRule& r : Rules()) {
      if (r.key == key) rule = &r;
    }
    if (rule == nullptr) return {std::nullopt, where + ": unknown key \"" + key + "\""};
    // Reasons start with a verb so that the message reads as a sentence, such as: key "host" must
    // be "none" or "simulated".
    if (std::string reason = rule->read(value, c); !reason.empty()) {
      return {std::nullopt, where + ": key \"" + key + "\" " + reason};
    }
  }
  return {std::move(c), {}};
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file inserts nothing, which sets the fail bit on text but not on in. The result is
  // then an empty string, not nullopt, and ParseConfig refuses it as invalid JSON.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::string CheckFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open '" + path + "'";
  char magic[4] = {};
  in.read(magic, sizeof magic);
  // A file shorter than four bytes gives a shorter tag, which matches none of the entries.
  const std::string_view tag(magic, static_cast<size_t>(in.gcount()));
  // The first entry needs its explicit length: built from the bare literal, the view would end at
  // the leading NUL and be empty, and an empty file would match it.
  constexpr std::string_view kTags[] = {std::string_view("\0\1\0\0", 4), "OTTO", "true", "ttcf"};
  if (std::find(std::begin(kTags), std::end(kTags), tag) == std::end(kTags)) {
    return "'" + path + "' is not a TrueType or OpenType font";
  }
  return {};
}

// The path doubles as the source name, so parse errors begin with it too.
ConfigResult LoadConfig(const std::string& path) {
  const auto text = ReadTextFile(path);
  if (!text) return {std::nullopt, path + ": cannot be read"};
  return ParseConfig(*text, path);
}

}  // namespace engine
