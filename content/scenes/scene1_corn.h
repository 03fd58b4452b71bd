#pragma once
// The corn's content: its seed, insect, laser beam and burst templates, and the corn level
// object built from a level record (the level templates call it for corn records).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

// Template names of the corn's pieces.
inline constexpr std::string_view kCornSeedTemplate = "CornSeed";
inline constexpr std::string_view kGoodInsectTemplate = "GoodInsect";
inline constexpr std::string_view kBadInsectTemplate = "BadInsect";
inline constexpr std::string_view kLaserBeamTemplate = "LaserBeam";
inline constexpr std::string_view kLaserBurstTemplate = "LaserBurst";

void RegisterCornTemplates(engine::Engine& engine);

// The corn level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildCornLevel(const content::LevelRecord& record, engine::Transform* parent);
