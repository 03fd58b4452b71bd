#pragma once
// Careful readers for JSON that comes from outside (server replies, settings files): nothing
// here throws, and every reader says "absent" rather than guessing at a value of the wrong type.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// The whole text must be one JSON value (white space around it allowed); otherwise nullopt.
std::optional<Json> ParseJson(std::string_view text);

// A body that is a JSON string whose text is itself JSON (a reply encoded twice).
std::optional<Json> ParseJsonInString(std::string_view text);

// obj[key] when obj is an object holding key as an integer that fits int32. A float such as 18.0,
// a numeric string, a bool or an out-of-range number gives nullopt.
std::optional<int32_t> ReadInt(const Json& obj, std::string_view key);
std::optional<std::string> ReadString(const Json& obj, std::string_view key);
std::optional<bool> ReadBool(const Json& obj, std::string_view key);
// obj[key] when it is an object; the pointer lives as long as obj.
const Json* ReadObject(const Json& obj, std::string_view key);
// obj[key] when it is a string holding a decimal int32, e.g. "status": "1".
std::optional<int32_t> ReadIntText(const Json& obj, std::string_view key);

// A decimal int32 with an optional sign and white space around it ("1700000000\n"); nothing else.
std::optional<int32_t> ParseInt32Text(std::string_view text);

}  // namespace engine
