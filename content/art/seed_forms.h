#pragma once
// Seed outlines and the two looks every seed takes: the good one smooth and shiny,
// the bad one spiky, dark, cracked and marked with a cross, so the two differ by
// shape as well as by colour.

#include "fruit_looks.h"
#include "pen.h"

namespace art {

// The outline of a seed form in the unit box, centred, at most about 0.85 across.
Points SeedOutline(SeedForm form);
void DrawGoodSeed(Pen& p, SeedForm form, Color base);
void DrawBadSeed(Pen& p, SeedForm form, Color base);
// The colour a kind's bad seed takes: its own seed colour sunk toward dark purple.
Color BadColor(Color seed);

}  // namespace art
