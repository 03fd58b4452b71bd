#pragma once
// A free copy of a scene object and its children (the loose pieces a fruit flies apart
// into), carrying the look of the picture parts the game knows.

#include "engine/core/object.h"

// Copies `source` under `parent` (nullptr: a root) with the same local placement, active
// flags and picture parts. Behaviour components are not copied.
engine::GameObject* CopyObject(const engine::GameObject& source, engine::Transform* parent);
