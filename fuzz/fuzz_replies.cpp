// Fuzzes the readers of outside replies: JSON parsing, int reading, the identity reply, the time
// reply and the twice-encoded switch state. Beyond "no crash" it checks what each reader promises.

#include "engine/net/json_read.h"
#include "engine/net/query_builder.h"
#include "services/replies/service_replies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsHexUpper(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Only unreserved characters and complete %XX escapes.
bool IsUnreservedOrEscape(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) continue;
    if (c != '%' || i + 2 >= s.size() || !IsHexUpper(s[i + 1]) || !IsHexUpper(s[i + 2])) return false;
    i += 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto json = engine::ParseJson(text)) {
    for (const char* key : {"result", "age", "status", "data"}) {
      const auto i = engine::ReadInt(*json, key);
      // An int read must be exactly the stored integer.
      if (i)
        Require(json->is_object() && (*json)[key].is_number_integer() && (*json)[key].get<int64_t>() == *i);
      engine::ReadIntText(*json, key);
      engine::ReadString(*json, key);
      engine::ReadObject(*json, key);
    }
  }

  const auto identity = services::ReadIdentityReply(text);
  Require(identity.reply.has_value() != !identity.error.empty());

  if (const auto seconds = services::ReadTimeReply(text)) {
    // Whatever was accepted prints back as the same number.
    const auto again = engine::ParseInt32Text(std::to_string(*seconds));
    Require(again == seconds);
  }

  const auto switches = services::ReadSwitchStateReply(text);
  Require(switches.reply.has_value() != !switches.error.empty());
  if (switches.reply && !switches.reply->hasData) Require(switches.reply->switches.empty());

  const std::string encoded = engine::UrlEncode(text);
  Require(IsUnreservedOrEscape(encoded));
  return 0;
}
