// Fuzzes the settings-file reader: any bytes give either a whole configuration or an error that
// names the source, never a crash.

#include "engine/config/config.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::ConfigResult r =
      engine::ParseConfig(std::string_view(reinterpret_cast<const char*>(data), size), "cfg");
  if (r.config.has_value() == !r.error.empty()) std::abort();  // exactly one of the two
  if (!r.config && r.error.rfind("cfg: ", 0) != 0) std::abort();
  return 0;
}
