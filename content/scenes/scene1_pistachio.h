#pragma once
// The pistachio's content: its seed template (a nut in a shell over the ring seed's parts)
// and the pistachio level object built from a level record (the level templates call it).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kPistachioSeedTemplate = "PistachioSeed";

void RegisterPistachioTemplates(engine::Engine& engine);

// The pistachio level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildPistachioLevel(const content::LevelRecord& record, engine::Transform* parent);
