#pragma once
// The bird's parts in the level scene (skeleton, sounds, particles, fog, trail) and the
// skin manager's template with its skin names and prices.

#include "engine/core/engine.h"

class Hen;

// Builds the bird at its free-standing spot, (0, -4), as a root of the loaded scene.
Hen* BuildBird();

// Registers the "SkinManager" template.
void RegisterSkinManagerTemplate(engine::Engine& engine);
