// Fuzzes the replay loader: any bytes either load or are refused with a message naming the line,
// never a crash, a hang or an unbounded run (the end frame stays within a day of game time).

#include "app/replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const auto player = ReplayPlayer::Read(in, "fuzz", error);
  if (player) {
    if (player->endFrame() * player->header().fixedDt > 24 * 3600 + 1) std::abort();
  } else if (error.rfind("fuzz", 0) != 0) {
    std::abort();  // a refusal must say where
  }
  return 0;
}
