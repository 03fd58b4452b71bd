#pragma once
// The part of a window the game draws into. The game is laid out for portrait phones;
// a window wider than that shows it in a centred column with bars either side, so
// the world and the interface share one rectangle whatever the window's shape.

#include <algorithm>
#include <cmath>

namespace engine {

// A portrait phone, the widest shape the game's screens are laid out for.
inline constexpr float kPhonePortraitAspect = 9.0f / 16.0f;

// Pixels of the target, origin top-left.
struct PlayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The whole target, or (when it is wider than `maxAspect`, width over height) the
// centred column of that aspect. `maxAspect` <= 0 always gives the whole target.
inline PlayArea FitPlayArea(int width, int height, float maxAspect) {
  PlayArea area{0, 0, std::max(width, 0), std::max(height, 0)};
  if (!(maxAspect > 0) || height <= 0) return area;
  const int widest = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * maxAspect)));
  if (width <= widest) return area;
  area.width = widest;
  area.x = (width - widest) / 2;
  return area;
}

}  // namespace engine
