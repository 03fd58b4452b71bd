#pragma once
// Text from outside (a host message, a server's reply) as it goes into a log line: cut short, so
// whoever sends it cannot make the log as large as they like, with its whole length when cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes of outside text a log line keeps.
inline constexpr std::size_t kLogExcerptBytes = 300;

// The text itself when it is at most `keep` bytes long; else its first bytes (never half a UTF-8
// character) followed by "... (N bytes)".
std::string LogExcerpt(std::string_view text, std::size_t keep = kLogExcerptBytes);

}  // namespace engine
