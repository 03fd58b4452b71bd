#pragma once
// Reads one message from the native host: a JSON object with a decimal "cmd" and, if any, a "flag",
// each either text or a JSON integer (hosts send both). Anything else is refused with a reason.

#include <optional>
#include <string>
#include <string_view>

struct HostMessage {
  int cmd = 0;
  std::string flag;  // "1": the request succeeded; empty when the host sent none
};

struct HostMessageRead {
  std::optional<HostMessage> message;
  bool notAnObject = false;  // refused because the text is not a JSON object at all
  std::string error;         // why it was refused; empty when read
};

HostMessageRead ReadHostMessage(std::string_view text);
