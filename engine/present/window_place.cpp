/*
 * Keeps the window's place in a one-line text file and judges whether it still suits the screens.
 * Loading rejects the whole line if one field is bad, and saving writes the same five fields in
 * the same order, so the two must change together.
 */
#include "engine/present/window_place.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdint>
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
  // Reading a further word must fail, so a line with a sixth field is refused.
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

bool MostlyOnADisplay(const WindowPlace& place, std::span<const ScreenRect> displays) {
  const auto overlap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
  };
  // Widened before multiplying, as extreme int sides would overflow.
  const int64_t area = int64_t{place.width} * place.height;
  for (const ScreenRect& d : displays) {
    const int64_t w = overlap(place.x, int64_t{place.x} + place.width, d.x, int64_t{d.x} + d.width);
    const int64_t h = overlap(place.y, int64_t{place.y} + place.height, d.y, int64_t{d.y} + d.height);
    // Overlap is tested against one display at a time: a window split evenly over two displays
    // fails, since half is not more than half.
    if (area > 0 && 2 * w * h > area) return true;
  }
  return false;
}

WindowSize FitWindowToDisplay(int width, int height, const ScreenRect& usable) {
  if (width <= 0 || height <= 0 || usable.width <= 0 || usable.height <= 0) return {width, height};
  const double room = 0.9;
  // A 1080x1920 window on a 1920x1000 area gets scale min(1, 1.6, 0.46875) and opens at 506x900.
  const double scale = std::min({1.0, room * usable.width / width, room * usable.height / height});
  if (scale >= 1.0) return {width, height};
  return {std::max(kMinSide, static_cast<int>(width * scale)),
          std::max(kMinSide, static_cast<int>(height * scale))};
}

bool SaveWindowPlace(const std::string& path, const WindowPlace& place) {
  std::ofstream out(path, std::ios::trunc);
  out << place.x << ' ' << place.y << ' ' << place.width << ' ' << place.height << ' '
      << (place.fullScreen ? 1 : 0) << '\n';
  // Closing flushes the buffer, so the check below also catches a failed final write.
  out.close();
  if (!out) {
    Log::Warning("window: cannot write the window place to " + path);
    return false;
  }
  return true;
}

}  // namespace engine
