#pragma once
// The level templates "Level0".."Level259": each builds the fruit of its record's kind with
// the record's values. Kinds whose fruit is not built yet give a fruit that lays out nothing
// and is not offered for play.

#include "content/levels/level_record.h"
#include "engine/core/engine.h"
#include "level/level.h"

namespace content {

// Registers the 260 templates; they read the catalogue installed by LevelCatalog::SetCurrent.
void RegisterLevelTemplates(engine::Engine& engine);

// Whether the game has the fruit class of this kind.
bool IsFruitKindBuilt(Level::FruitType kind);
// Whether level `index` can be played: its record loaded and its fruit class exists. The
// level list and the autoplay bot skip levels for which this is false.
bool IsLevelPlayable(int index);

// Copies the values every fruit has from the record onto the level.
void ApplyLevelFields(const LevelRecord& record, Level& level);

}  // namespace content
