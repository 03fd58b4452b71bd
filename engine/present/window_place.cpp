/*
 * Stores the window's place as one line of five integers and reads it back. Loading returns a
 * place only when the whole line passes the checks, so a caller gets either complete, plausible
 * values or nothing.
 */
#include "engine/present/window_place.h"

#include "engine/core/log.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr int kMinSide = 16, kMaxSide = 8192;  // as --size allows
constexpr int kFarthest = 65536;               // beyond any arrangement of real screens

}  // namespace

std::optional<WindowPlace> LoadWindowPlace(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;  // a first run
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line);
  WindowPlace p;
  int full = 0;
  std::string rest;
  // The second test wants nothing left on the line, so "10 20 800 600 0 x" is refused as a whole.
  const bool read =
      static_cast<bool>(fields >> p.x >> p.y >> p.width >> p.height >> full) && !(fields >> rest);
  const bool sane = read && p.width >= kMinSide && p.width <= kMaxSide && p.height >= kMinSide &&
                    p.height <= kMaxSide && p.x > -kFarthest && p.x < kFarthest && p.y > -kFarthest &&
                    p.y < kFarthest && (full == 0 || full == 1);
  if (!sane) {
    Log::Warning("window: ignored the window place in " + path + " ('" + line +
                 "' is not 'x y width height fullscreen')");
    return std::nullopt;
  }
  p.fullScreen = full == 1;
  return p;
}

bool SaveWindowPlace(const std::string& path, const WindowPlace& place) {
  std::ofstream out(path, std::ios::trunc);
  out << place.x << ' ' << place.y << ' ' << place.width << ' ' << place.height << ' '
      << (place.fullScreen ? 1 : 0) << '\n';
  // Closing flushes the buffered text, so a write that fails only then still shows in the stream
  // state tested next.
  out.close();
  if (!out) {
    Log::Warning("window: cannot write the window place to " + path);
    return false;
  }
  return true;
}

}  // namespace engine
