#pragma once
// Named procedural pictures: the game has no image files, so every sprite is a
// function that draws itself on a canvas. A sprite draws into the box
// [-half.x, half.x] x [-half.y, half.y] of the current units, centred on the
// origin, y up, multiplying its colours by the tint.

#include "engine/core/math.h"

#include <cstdint>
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

// A registered sprite. `moving` says its drawing changes with `SpriteArgs::time`: such a
// sprite is drawn as shapes every frame, while every other one may be drawn once into a
// picture and reused (Canvas::DrawSprite).
struct SpriteEntry {
  SpriteFn draw;
  bool moving = false;
};

class SpriteLibrary {
 public:
  static void Register(std::string name, SpriteFn draw, bool moving = false);
  static bool Has(std::string_view name);
  // The entry under `name`, or null. Entries stay where they are until Clear, but a new
  // Register of the same name changes what they draw (and Generation).
  static const SpriteEntry* Find(std::string_view name);
  // Changes whenever a sprite is registered or the library cleared: pictures made from
  // the library before are out of date.
  static std::uint64_t Generation();
  // Draws the sprite as shapes; an unknown name draws a magenta box (and logs once per name).
  static void Draw(std::string_view name, Canvas& canvas, const SpriteArgs& args);
  // The magenta box of an unknown name (logged once per name).
  static void DrawMissing(std::string_view name, Canvas& canvas, const SpriteArgs& args);
  static std::vector<std::string> Names();
  static void Clear();
};

// The tint applied to a colour (component-wise product).
constexpr Color Tinted(Color c, Color tint) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

}  // namespace engine
