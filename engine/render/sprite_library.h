#pragma once
// Named procedural pictures: the game has no image files, so every sprite is a
// function that draws itself on a canvas. A sprite draws into the box
// [-half.x, half.x] x [-half.y, half.y] of the current units, centred on the
// origin, y up, multiplying its colours by the tint.

#include "engine/core/math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;

struct SpriteArgs {
  Vector2 half{0.5f, 0.5f};  // half the box, in the current units
  Color tint = Color::white();
  float time = 0;  // seconds, for sprites that shimmer or pulse
};

using SpriteFn = std::function<void(Canvas&, const SpriteArgs&)>;

class SpriteLibrary {
 public:
  static void Register(std::string name, SpriteFn draw);
  static bool Has(std::string_view name);
  // Draws the sprite; an unknown name draws a magenta box (and logs once per name).
  static void Draw(std::string_view name, Canvas& canvas, const SpriteArgs& args);
  static std::vector<std::string> Names();
  static void Clear();
};

// The tint applied to a colour (component-wise product).
constexpr Color Tinted(Color c, Color tint) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

}  // namespace engine
