// Keeps every renderer test headless even when the runner's environment names no SDL
// drivers: a real display would make the window tests depend on the machine.

#include <cstdlib>

namespace {
const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // 0: a driver chosen by the caller wins
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
