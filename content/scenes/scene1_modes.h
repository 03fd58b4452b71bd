#pragma once
// The modes panel of the level scene: the ways into Feeding and Football with their bests.

#include "engine/core/object.h"

namespace scene1 {

// "Modes", hidden until the level run opens it (Gameplay::OpenModes).
engine::GameObject* BuildModesPanel(engine::Transform& canvas);

}  // namespace scene1
