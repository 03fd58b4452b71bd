#pragma once
// Textured triangles drawn by our own code straight into a software target's surface,
// filtered between texels as a GPU filters them. For turned, stretched and clipped
// pictures: SDL's own software renderer takes the nearest texel for those, slowly (two
// 64-bit divisions and a generic pixel unpacking per pixel), and crashes on large ones
// (see draw_list_software.cpp). Internal to the renderer.

#include "engine/render/rgba_image.h"

#include <SDL.h>

#include <span>

namespace engine {

// Draws the triangles (`indices` into `vertices`, positions in pixels of the list, where
// the surface's `viewport` begins, and only inside it) sampling `texture`, coloured by
// each triangle's first vertex (a picture quad has one tint). Corners are cut to whole
// pixels and a pixel drawn when its centre is inside, as SDL draws shapes; the texture is
// a picture of shapes cut the same way, so it is sampled half a pixel on and back (see
// DrawList::FitSoftwareTexelsSince). `blend`: over what is there (else replacing it).
// The surface must be 32-bit ARGB8888.
void DrawSoftwareTriangles(SDL_Surface* surface, const SDL_Rect& viewport, const RgbaImage& texture,
                           std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool blend);

}  // namespace engine
