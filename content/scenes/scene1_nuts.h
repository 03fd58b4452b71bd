#pragma once
// The hazelnut's and the almond's content: their seed templates (nuts in their own rigs over
// the ring seed's parts) and their level objects built from a level record.

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kHazelnutSeedTemplate = "HazelnutSeed";
inline constexpr std::string_view kAlmondSeedTemplate = "AlmondSeed";

void RegisterNutTemplates(engine::Engine& engine);

// The hazelnut and almond levels of `record`, under `parent`; Init runs when the object wakes.
engine::GameObject* BuildHazelnutLevel(const content::LevelRecord& record, engine::Transform* parent);
engine::GameObject* BuildAlmondLevel(const content::LevelRecord& record, engine::Transform* parent);
