/*
 * Maps sprite names to drawing functions in one registry shared by the whole process. Draw looks
 * the name up and calls its function, or fills the sprite's box with a tinted placeholder.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {
namespace {

// Built on first use, so registering from a static initialiser works in any order; std::less<>
// allows lookup by string_view without making a string.
std::map<std::string, SpriteFn, std::less<>>& Registry() {
  static std::map<std::string, SpriteFn, std::less<>> registry;
  return registry;
}

}  // namespace

void SpriteLibrary::Register(std::string name, SpriteFn draw) {
  // Registering a name again replaces its earlier function.
  Registry()[std::move(name)] = std::move(draw);
}

bool SpriteLibrary::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

void SpriteLibrary::Draw(std::string_view name, Canvas& canvas, const SpriteArgs& args) {
  auto it = Registry().find(name);
  if (it != Registry().end()) {
    it->second(canvas, args);
    return;
  }
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    Log::Warning("sprite '" + std::string(name) + "' is not drawn by any art");
  canvas.FillRect({-args.half.x, -args.half.y, args.half.x * 2, args.half.y * 2},
                  Tinted(Color(1, 0, 1), args.tint));
}

std::vector<std::string> SpriteLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [name, fn] : Registry()) names.push_back(name);
  return names;
}

void SpriteLibrary::Clear() { Registry().clear(); }

}  // namespace engine
