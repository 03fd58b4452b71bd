#pragma once
// The watermelon's content: its slice seed template (mesh-built pieces over the ring seed's
// parts) and the watermelon level object built from a level record.

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kWatermelonSeedTemplate = "WatermelonSeed";

void RegisterWatermelonTemplates(engine::Engine& engine);

// The watermelon level of `record`, under `parent`; its Init runs once the tree is complete.
engine::GameObject* BuildWatermelonLevel(const content::LevelRecord& record, engine::Transform* parent);
