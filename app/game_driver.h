#pragma once
// The driver operations that know the game: pressing a button or typing into a
// field by object path, the whole state of the level run, and pictures.

#include "app/driver.h"

class Level;
class Seed;

// Adds "click", "type", "state" and "screenshot" to the driver.
void AddGameOperations(Driver& driver, engine::Engine& engine);

// The seed a peck would take now (as the level run chooses it), or nullptr.
Seed* SeedUnderBeak(Level& level);
