#include "publisher/host_message.h"

#include "engine/net/json_read.h"

#include <cstdint>

namespace {

// A member read as text: a string as it is, an integer in decimal; anything else is absent.
std::optional<std::string> AsText(const engine::Json& obj, std::string_view key) {
  if (const auto s = engine::ReadString(obj, key)) return s;
  if (const auto i = engine::ReadInt(obj, key)) return std::to_string(*i);
  return std::nullopt;
}

}  // namespace

HostMessageRead ReadHostMessage(std::string_view text) {
  HostMessageRead read;
  const auto root = engine::ParseJson(text);
  if (!root || !root->is_object()) {
    read.notAnObject = true;
    read.error = "not a JSON object";
    return read;
  }
  if (!root->contains("cmd")) {
    read.error = "no \"cmd\"";
    return read;
  }
  const auto cmdText = AsText(*root, "cmd");
  const auto cmd = cmdText ? engine::ParseInt32Text(*cmdText) : std::nullopt;
  // ParseInt32Text allows white space around the digits; a host's "cmd" has none.
  if (!cmd || cmdText->find_first_of(" \t\r\n") != std::string::npos) {
    read.error = "\"cmd\" is not a decimal integer";
    return read;
  }
  // A host that leaves "flag" out reports no success: the message stands, with an empty flag.
  if (!root->contains("flag")) {
    read.message = HostMessage{*cmd, ""};
    return read;
  }
  const auto flag = AsText(*root, "flag");
  if (!flag) {
    read.error = "\"flag\" is neither text nor an integer";
    return read;
  }
  read.message = HostMessage{*cmd, *flag};
  return read;
}
