#pragma once
// Inside the art library: how each themed file adds its pictures to the catalogue,
// and the two ways a picture is placed (in a unit box, or in the real box).

#include "pen.h"
#include "register_art.h"
#include "sprite_names.h"

#include "engine/render/sprite_library.h"

#include <functional>
#include <string_view>
#include <vector>

namespace art {

struct ArtEntry {
  ArtInfo info;
  engine::SpriteFn draw;
};
using Catalogue = std::vector<ArtEntry>;

// Draws in [-1, 1] x [-1, 1] (the box scaled), for pictures with a fixed shape.
using UnitDraw = std::function<void(Pen&, const engine::SpriteArgs&)>;
engine::SpriteFn InUnitBox(UnitDraw draw);
// Draws in the real box (half extents given), for panels, bars and screens whose
// corners and borders must not stretch.
using BoxDraw = std::function<void(Pen&, Vector2 half, const engine::SpriteArgs&)>;
engine::SpriteFn InBox(BoxDraw draw);
// The same, cut to the box: full-screen pictures whose shapes bleed past the edges.
engine::SpriteFn InScreenBox(BoxDraw draw);

void AddFruits(Catalogue& out);
void AddFruitPieces(Catalogue& out);
void AddSeeds(Catalogue& out);
void AddSpecialSeeds(Catalogue& out);
void AddInsects(Catalogue& out);
void AddEffects(Catalogue& out);
void AddOverlays(Catalogue& out);
void AddBackgrounds(Catalogue& out);
void AddButtons(Catalogue& out);
void AddHud(Catalogue& out);
void AddPanels(Catalogue& out);
void AddFeeding(Catalogue& out);
void AddMenus(Catalogue& out);
void AddModes(Catalogue& out);

// A cartoon flame filling the unit box (the fire seed and the flame effect).
void DrawFlame(Pen& p, float time);

}  // namespace art
