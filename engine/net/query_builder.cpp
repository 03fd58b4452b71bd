/*
 * Percent-encodes text and joins encoded pairs into form bodies or URLs. Both builders pass names
 * and values through UrlEncode, so the only separators they add are their own.
 */
#include "engine/net/query_builder.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Unsigned keeps the shift below within 0 to 15 for bytes above 0x7F: 0xE5 gives indexes 14
    // and 5, hence "%E5".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string EncodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    out += UrlEncode(name);
    out.push_back('=');
    out += UrlEncode(value);
  }
  return out;
}

// The base is used unencoded. From "a?x=1", adding n=2 gives "a?x=1&n=2"; from "a" it gives
// "a?n=2".
QueryBuilder& QueryBuilder::Add(std::string_view name, std::string_view value) {
  if (!hasQuery_) {
    hasQuery_ = url_.find('?') != std::string::npos;
  }
  // A base that already ends in a separator ("…/x.php?") takes the first pair as it is.
  const bool endsInSeparator = !url_.empty() && (url_.back() == '?' || url_.back() == '&');
  if (!endsInSeparator) url_.push_back(hasQuery_ ? '&' : '?');
  hasQuery_ = true;
  url_ += UrlEncode(name);
  url_.push_back('=');
  url_ += UrlEncode(value);
  return *this;
}

}  // namespace engine
