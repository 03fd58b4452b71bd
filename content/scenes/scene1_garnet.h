#pragma once
// The garnet's content: its seed template (the ring seed in the garnet's own colours) and
// the garnet level object built from a level record (the level templates call it).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <functional>
#include <string_view>

namespace content {
struct LevelRecord;
}
class Garnet;

inline constexpr std::string_view kGarnetSeedTemplate = "GarnetSeed";

void RegisterGarnetTemplates(engine::Engine& engine);

// The garnet level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildGarnetLevel(const content::LevelRecord& record, engine::Transform* parent);

// A fruit of concentric rings' level object: the fruit picture, seed holder and bird holder.
// `addFruit` adds the fruit component (a garnet or one of its kinds); it is then given the
// record's ring values and the wiring, and its Init runs once the tree is complete.
engine::GameObject* BuildRingsLevel(const content::LevelRecord& record, engine::Transform* parent,
                                    std::string_view fruitSprite, std::string_view seedTemplate,
                                    const std::function<Garnet*(engine::GameObject*)>& addFruit);
