// Fuzzes the reader of the native host's messages. Beyond "no crash" it checks what the reader
// promises: a message read has a "cmd" that reads back from the JSON, and a refusal says why.

#include "engine/net/json_read.h"
#include "publisher/host_message.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const HostMessageRead read = ReadHostMessage(text);
  Require(read.message.has_value() == read.error.empty());
  if (read.notAnObject) Require(!read.message);
  if (read.message) {
    const auto root = engine::ParseJson(text);
    Require(root && root->is_object());
    // "cmd" is either that integer or text holding exactly its decimal form.
    const auto asInt = engine::ReadInt(*root, "cmd");
    const auto asText = engine::ReadString(*root, "cmd");
    Require(asInt ? *asInt == read.message->cmd
                  : asText && engine::ParseInt32Text(*asText) == read.message->cmd);
    Require(root->contains("flag"));
  }
  return 0;
}
