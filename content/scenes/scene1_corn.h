#pragma once
// The corn's content: its seed, insect, laser beam and burst templates, and the corn level
// object built from a level record (the level templates call it for corn records).

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <functional>
#include <string_view>

namespace content {
struct LevelRecord;
}
class Corn;
class Seed;

// Template names of the corn's pieces.
inline constexpr std::string_view kCornSeedTemplate = "CornSeed";
inline constexpr std::string_view kGoodInsectTemplate = "GoodInsect";
inline constexpr std::string_view kBadInsectTemplate = "BadInsect";
inline constexpr std::string_view kLaserBeamTemplate = "LaserBeam";
inline constexpr std::string_view kLaserBurstTemplate = "LaserBurst";

void RegisterCornTemplates(engine::Engine& engine);

// The corn level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildCornLevel(const content::LevelRecord& record, engine::Transform* parent);

// The pictures of a ring seed's good and bad looks and their size in scene units at scale 1.
struct RingSeedLook {
  std::string_view good, bad;
  engine::Vector2 size;
  // The box of the special pictures (bomb, laser, colour, UFO, freeze, fire); zero: `size`.
  engine::Vector2 special{0, 0};
  // The box of the eaten pictures and their middles; zero: the corn's seed box.
  engine::Vector2 eaten{0, 0};
};
// A ring seed template's object with every part a ring seed carries (pictures, rigs, bursts,
// sounds). `addSeed` adds the seed component, a Seed or one of its kinds, which is then
// given the parts.
engine::GameObject* BuildRingSeed(std::string_view name, engine::Transform* parent, const RingSeedLook& look,
                                  const std::function<Seed*(engine::GameObject*)>& addSeed);
// A ring fruit's level object: the fruit picture, seed holder and bird holder. `addFruit`
// adds the fruit component (with its own fields); it is then given the record's ring values
// and the wiring, and its Init runs once the tree is complete.
engine::GameObject* BuildRingLevel(const content::LevelRecord& record, engine::Transform* parent,
                                   std::string_view fruitSprite, std::string_view seedTemplate,
                                   const std::function<Corn*(engine::GameObject*)>& addFruit);
