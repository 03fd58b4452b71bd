#pragma once
// The driver operations that know the game: pressing a button or typing into a
// field by object path, the whole state of the level run, and pictures.

#include "app/driver.h"
#include "engine/render/canvas.h"

class Level;
class Seed;

// Adds "click", "type", "state" and "screenshot" to the driver.
void AddGameOperations(Driver& driver, engine::Engine& engine);

// The seed a peck would take now (as the level run chooses it), or nullptr.
Seed* SeedUnderBeak(Level& level);

// How the game draws, in a window and in pictures alike: laid out for a portrait phone,
// so a wider shape shows it in a centred column.
engine::CanvasDef GameCanvasDef();
