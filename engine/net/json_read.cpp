/*
 * Reads typed values out of untrusted JSON without throwing. Text goes through ParseJson first;
 * the Read functions then look a key up through Member and check the stored type before
 * converting, so a missing key and a wrong type both come back as absent. Integers held in strings
 * share ParseInt32Text.
 */
#include "engine/net/json_read.h"

#include <charconv>
#include <limits>

namespace engine {
namespace {

// Null stands for both a non-object and a missing key. A key holding JSON null still gives a
// pointer, which the callers' type checks then refuse.
const Json* Member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  const auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
  // Without exceptions a syntax error yields a "discarded" value instead of throwing.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// The body "{\"a\":1}", quotes included, first yields the text {"a":1} and then an object; a body
// that is directly {"a":1} is refused because the outer value is no string.
std::optional<Json> ParseJsonInString(std::string_view text) {
  const auto outer = ParseJson(text);
  if (!outer || !outer->is_string()) return std::nullopt;
  return ParseJson(outer->get_ref<const std::string&>());
}

std::optional<int32_t> ReadInt(const Json& obj, std::string_view key) {
  const Json* v = Member(obj, key);
  if (v == nullptr) return std::nullopt;
  // Unsigned comes first because is_number_integer is true for it too: 18446744073709551615 read
  // as int64_t would turn into -1 and pass the range check.
  if (v->is_number_unsigned()) {
    const auto u = v->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v->is_number_integer()) {
    const auto i = v->get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

std::optional<std::string> ReadString(const Json& obj, std::string_view key) {
  const Json* v = Member(obj, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<bool> ReadBool(const Json& obj, std::string_view key) {
  const Json* v = Member(obj, key);
  if (v == nullptr || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

const Json* ReadObject(const Json& obj, std::string_view key) {
  const Json* v = Member(obj, key);
  return v != nullptr && v->is_object() ? v : nullptr;
}

std::optional<int32_t> ReadIntText(const Json& obj, std::string_view key) {
  const Json* v = Member(obj, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return ParseInt32Text(v->get_ref<const std::string&>());
}

std::optional<int32_t> ParseInt32Text(std::string_view text) {
  while (!text.empty() && IsJsonSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsJsonSpace(text.back())) text.remove_suffix(1);
  // from_chars takes '-' but not '+'; a lone sign is still refused below.
  if (!text.empty() && text.front() == '+') {
    // from_chars would accept the rest of "+-5" as -5 once the plus is gone, so a second sign is
    // refused here.
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // ec catches overflow such as "2147483648"; the end check catches trailing text such as "12a".
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace engine
