#pragma once
// Percent-encoding and the builders for query strings and form bodies. Every value typed by a
// player goes through here, so a name or number can never add or change a parameter.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Ordered name/value pairs: some services read fields by position as well as by name.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) as %XX with upper-case hex.
// UTF-8 text is encoded byte by byte, so "张三" becomes "%E5%BC%A0%E4%B8%89"; a blank is "%20".
std::string UrlEncode(std::string_view text);

// "a=1&b=2" with names and values encoded; the body of a form POST.
std::string EncodeForm(const FormFields& fields);

// Builds "base?name=value&name=value". Appends with '&' when the base already has a query.
class QueryBuilder {
 public:
  explicit QueryBuilder(std::string base) : url_(std::move(base)) {}

  QueryBuilder& Add(std::string_view name, std::string_view value);
  const std::string& Url() const { return url_; }

 private:
  std::string url_;
  bool hasQuery_ = false;
};

}  // namespace engine
