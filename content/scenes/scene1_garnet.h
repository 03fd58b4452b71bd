#pragma once
// The garnet's content: its seed template (the ring seed in the garnet's own colours) and
// the garnet level object built from a level record (the level templates call it).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kGarnetSeedTemplate = "GarnetSeed";

void RegisterGarnetTemplates(engine::Engine& engine);

// The garnet level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildGarnetLevel(const content::LevelRecord& record, engine::Transform* parent);
