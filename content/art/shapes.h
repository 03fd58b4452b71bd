#pragma once
// Outlines several themes share: leaves, drops, lenses and the bird's-eye seed forms.

#include "pen.h"

namespace art {

// A leaf from `base` toward `degrees`, `length` long and `width` wide at its middle.
Points Leaf(Vector2 base, float length, float width, float degrees, int count = 24);
// A drop with a rounded end and a point; the point is toward +y when pointUp.
Points Teardrop(Vector2 center, float halfWidth, float halfHeight, bool pointUp, int count = 40);
// A lens (two arcs) from a to b, `bulge` wide at its middle.
Points Lens(Vector2 a, Vector2 b, float bulge, int count = 24);
// A leaf drawn with its outline and middle vein.
void DrawLeaf(Pen& pen, Vector2 base, float length, float width, float degrees, Color fill, Color line);
// A five-pointed star with slightly rounded tips (for stars of the interface).
Points RoundStar(Vector2 center, float outer, float inner);
// A fixed scatter value in [0, 1) for index i: the same picture every frame and run.
float Scatter(int i);

}  // namespace art
