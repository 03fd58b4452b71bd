#pragma once
// The pistachio's content: its seed template (a nut in a shell over the ring seed's parts)
// and the pistachio level object built from a level record (the level templates call it).

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "level/level.h"

#include <functional>
#include <string_view>

namespace content {
struct LevelRecord;
}
class Seed;

inline constexpr std::string_view kPistachioSeedTemplate = "PistachioSeed";

void RegisterPistachioTemplates(engine::Engine& engine);

// The pistachio level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildPistachioLevel(const content::LevelRecord& record, engine::Transform* parent);

// The rig a nut seed wears: its skeleton, the rig's scale on the seed, the sound of its shell
// or hull, and the worm's scale on it.
struct NutRig {
  std::string_view skeleton;
  float scale = 1;
  std::string_view sound;
  float wormScale = 1;
};
// A nut seed template's object: the ring seed's parts in the fruit `kind`'s pictures of `size`
// and the nut's rig. `addSeed` adds the seed component (a pistachio, hazelnut or almond seed),
// which is then given the rig and its sound.
engine::GameObject* BuildNutSeed(std::string_view name, engine::Transform* parent, Level::FruitType kind,
                                 engine::Vector2 size, const NutRig& rig,
                                 const std::function<Seed*(engine::GameObject*)>& addSeed);
