#pragma once
// Builds the daily-prize panel of the level scene ("Canvas/DailyBonus") and the two particle
// effects it plays in the world behind it.

#include "engine/core/object.h"

namespace scene1 {

// "DailyBonus", hidden until the start screen opens it. Buttons by path: "DailyBonus/Close",
// "DailyBonus/Get" (shown once the worms are eaten).
engine::GameObject* BuildDailyBonus(engine::Transform& canvas);

}  // namespace scene1
