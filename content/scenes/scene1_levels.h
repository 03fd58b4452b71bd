#pragma once
// Builds the level list panel of the level scene ("Canvas/Levels") and registers the
// template of its level icons ("LevelIcon").

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace scene1 {

// The icon template every level button is copied from.
inline constexpr const char* kLevelIconTemplate = "LevelIcon";
void RegisterLevelIconTemplate(engine::Engine& engine);

// "Levels", hidden until the level run opens it. Buttons by path: "Levels/Close",
// "Levels/PageUp", "Levels/PageDown", and each level's icon (once the panel has started)
// "Levels/LevelHolder/Icon<index>/LevelIcon", index from 0.
engine::GameObject* BuildLevelScreen(engine::Transform& canvas);

}  // namespace scene1
