#pragma once
// The cherry's content: its seed template (the ring seed in cherry colours) and the cherry
// level object built from a level record (the level templates call it for cherry records).

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kCherrySeedTemplate = "CherrySeed";

void RegisterShrinkTemplates(engine::Engine& engine);

// The cherry level of `record`, under `parent`; its Init runs when the object wakes.
engine::GameObject* BuildShrinkLevel(const content::LevelRecord& record, engine::Transform* parent);
