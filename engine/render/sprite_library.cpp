/*
 * Keeps one process-wide table from sprite names to drawing functions, with a counter that moves
 * on at each change to the table. Drawing looks the name up and either runs its function or falls
 * back to a visible placeholder.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {
namespace {

// Built on first call, so sprites may register during static initialisation in any order;
// std::less<> lets a string_view be looked up without making a string.
std::map<std::string, SpriteEntry, std::less<>>& Registry() {
  static std::map<std::string, SpriteEntry, std::less<>> registry;
  return registry;
}

std::uint64_t& GenerationSlot() {
  static std::uint64_t generation = 1;
  return generation;
}

}  // namespace

void SpriteLibrary::Register(std::string name, SpriteFn draw, bool moving) {
  Registry()[std::move(name)] = SpriteEntry{std::move(draw), moving};
  ++GenerationSlot();
}

bool SpriteLibrary::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

const SpriteEntry* SpriteLibrary::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::uint64_t SpriteLibrary::Generation() { return GenerationSlot(); }

void SpriteLibrary::Draw(std::string_view name, Canvas& canvas, const SpriteArgs& args) {
  auto it = Registry().find(name);
  if (it != Registry().end()) {
    it->second.draw(canvas, args);
    return;
  }
  DrawMissing(name, canvas, args);
}

void SpriteLibrary::DrawMissing(std::string_view name, Canvas& canvas, const SpriteArgs& args) {
  static std::set<std::string, std::less<>> warned;
  // The insert succeeds only the first time a name comes by; Clear leaves this set alone, so a
  // name already logged stays quiet.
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

void SpriteLibrary::Clear() {
  Registry().clear();
  // Counts on rather than restarting, so a number from before the clear does not come back.
  ++GenerationSlot();
}

}  // namespace engine
