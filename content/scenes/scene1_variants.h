#pragma once
// The drifting, peck-driven and reversing ring fruits: their seed templates and their
// level objects built from a level record (the level templates call these by kind).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string>
#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kRaspberrySeedTemplate = "RaspberrySeed";
inline constexpr std::string_view kAppleSeedTemplate = "AppleSeed";
// The rotator's sector seeds take their tints from their level's record, so each level
// has its own template.
std::string SectorSeedTemplateName(int levelIndex);

void RegisterVariantTemplates(engine::Engine& engine);

engine::GameObject* BuildMovingCornLevel(const content::LevelRecord& record, engine::Transform* parent);
engine::GameObject* BuildRotatorLevel(const content::LevelRecord& record, engine::Transform* parent);
engine::GameObject* BuildAppleLevel(const content::LevelRecord& record, engine::Transform* parent);
