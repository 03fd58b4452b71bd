#pragma once
// The pea's content: its pea template (a round pea over the ring seed's parts) and the pea
// level object built from a level record: a spinning centre carrying one curve per pod,
// each pod drawn along its curve.

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kPeaSeedTemplate = "PeaSeed";

void RegisterPeaTemplates(engine::Engine& engine);

// The pea level of `record`, under `parent`; its Init runs once the tree is complete.
engine::GameObject* BuildPeaLevel(const content::LevelRecord& record, engine::Transform* parent);
