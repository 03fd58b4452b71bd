#pragma once
// The durian's content: its seed and detonator templates, and the durian level object
// (ring, hull, bomb, dial and blast) built from a level record.

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

namespace content {
struct LevelRecord;
}

inline constexpr std::string_view kDurianSeedTemplate = "DurianSeed";
inline constexpr std::string_view kDurianDetonatorTemplate = "DurianDetonator";
// Scene units from the centre to the hull's rim, where the buttons sit and the bird stands
// until the hull is blown; clear of the outer edge of the widest durian ring.
inline constexpr float kDurianHullRadius = 2.4f;

void RegisterDurianTemplates(engine::Engine& engine);

engine::GameObject* BuildDurianLevel(const content::LevelRecord& record, engine::Transform* parent);
