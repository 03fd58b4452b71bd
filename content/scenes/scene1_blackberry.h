#pragma once
// The blackberry's content: its drupelet template and the blackberry level object built
// from a level record (the level templates call it for blackberry records).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kBlackBerrySeedTemplate = "BlackBerrySeed";

void RegisterBlackBerryTemplates(engine::Engine& engine);

// The blackberry level of `record`, under `parent`; its Init runs once the tree is complete.
engine::GameObject* BuildBlackBerryLevel(const content::LevelRecord& record, engine::Transform* parent);
