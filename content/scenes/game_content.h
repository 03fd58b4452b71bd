#pragma once
// The game's scenes and manager templates, registered on the engine by name (and scenes by
// build position). The app and the tests call RegisterGameContent once per engine.

#include "engine/core/engine.h"

#include <string>

// Build positions: 0 is kept for the identity check that opens the game; the logo splash
// goes on to position 1, whose EmptyStart goes on to "Scene1".
inline constexpr int kIdentitySceneIndex = 0;
inline constexpr int kBootSceneIndex = 1;
inline constexpr int kLogoSceneIndex = 2;
inline constexpr int kLevelSceneIndex = 3;

// The template name of level index `index` (0 to 259) that "Scene1" hands to the level run.
std::string LevelTemplateName(int index);

void RegisterGameContent(engine::Engine& engine);
