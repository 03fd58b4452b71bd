#pragma once
// Puts every picture of the game into engine::SpriteLibrary under the names of
// sprite_names.h, and describes each one (for tools and the art table).

#include "engine/core/math.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace art {

struct ArtInfo {
  std::string_view name;
  std::string_view what;      // one line for people choosing a picture
  std::string_view sizeHint;  // how large it is meant to be drawn
  // Half extents of the box it is designed for, the larger side 1 (a portrait
  // background is {0.5625, 1}); drawn into another box it stretches to fit.
  engine::Vector2 shape{1, 1};
};

// Registers every sprite (again, if called twice: the library keeps the last).
void RegisterArt();
// Every sprite in registration order, with its description.
std::vector<ArtInfo> ArtCatalogue();
// The signature colour of a fruit kind by its fruit type value (level icons, sparks);
// white for a value out of range.
engine::Color FruitColor(int fruitType);

}  // namespace art
