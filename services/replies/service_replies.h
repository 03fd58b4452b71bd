#pragma once
// Readers of the replies the game gets from its outside services (identity check, time, switch
// state). They accept exactly the documented shapes and say why anything else is refused.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct IdentityReply {
  int32_t result = -1;  // 0: the name and number match
  int32_t age = 0;      // whole years; only meaningful when result is 0
};

struct IdentityReplyRead {
  std::optional<IdentityReply> reply;
  std::string error;  // why the body was refused; never quotes the body
};

// {"result": int, "age": int}; "age" is required only when "result" is 0.
IdentityReplyRead ReadIdentityReply(std::string_view body);

// The time service's body: whole seconds as decimal text fitting int32, white space around allowed.
std::optional<int32_t> ReadTimeReply(std::string_view body);

struct SwitchStateReply {
  int32_t status = 0;                       // 1 when the answer is valid
  std::map<std::string, int32_t> switches;  // switch number -> its status (1 = on)
  bool hasData = false;                     // "data" was present
};

struct SwitchStateReplyRead {
  std::optional<SwitchStateReply> reply;
  std::string error;
};

// A JSON string whose text is a JSON object with a text "status" and an optional "data" object of
// {"<number>": {"status": "<int>"}}. Any status that is not text holding an integer is refused.
SwitchStateReplyRead ReadSwitchStateReply(std::string_view body);

}  // namespace services
