#pragma once
// Builds the level scene's menu panels under its canvas: the start screen, the update
// notice, the skins list ("Skins") and the quit question's dialog.

#include "engine/core/object.h"

namespace scene1 {

// "StartScreen", hidden until the level run shows it.
engine::GameObject* BuildStartScreen(engine::Transform& canvas);
// "Update", the one-time notice; its close button goes back to the start screen.
engine::GameObject* BuildUpdateScreen(engine::Transform& canvas, engine::GameObject* startScreen);
// "Skins", the list of birds with its new-bird presentation.
engine::GameObject* BuildSkinsScreen(engine::Transform& canvas);
// "Dialog", the panel the in-game dialogs show on, and the "Dialogs" object (outside the
// canvas, always active) whose component answers for Dialogs.
void BuildDialog(engine::Transform& canvas);

}  // namespace scene1
