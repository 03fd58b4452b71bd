#pragma once
// The level templates "Level0".."Level259": each builds the fruit of its record's kind with
// the record's values.

#include "content/levels/level_record.h"
#include "engine/core/engine.h"
#include "level/level.h"

namespace content {

// Registers the 260 templates; they read the catalogue installed by LevelCatalog::SetCurrent.
void RegisterLevelTemplates(engine::Engine& engine);

// Copies the values every fruit has from the record onto the level.
void ApplyLevelFields(const LevelRecord& record, Level& level);

}  // namespace content
