#pragma once
// Shows a fruit kind's seeds as play draws them: builds a level of the kind, gives one of its
// seeds each type the kind's levels lay out and renders it off screen at play size (alone,
// for comparing shapes, or on its fruit), and the fruit with no seeds (its decorations).

#include "content/levels/level_catalog.h"
#include "engine/core/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/pixel_mask.h"
#include "engine/render/rgba_image.h"
#include "level/level.h"
#include "level/seed.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace seed_looks {

// Play size: the 1920-pixel-tall portrait screen shows ten scene units.
inline constexpr float kPixelsPerUnit = 192;

// The name a type goes by on the sheet ("good", "bad", "bomb", ...).
std::string_view TypeName(Seed::SeedType type);

// Every seed type the kind's levels lay out, each once: the kind's food first (Good, or
// Respawn on a fruit whose seeds all grow back), then Bad, then the specials in type order.
// Builds and clears every level of the kind on `engine`.
std::vector<Seed::SeedType> TypesOfKind(engine::Engine& engine, const content::LevelCatalog& catalog,
                                        Level::FruitType kind);

// Which pixels of a render differ from its clear colour, rows from the top.
using Mask = engine::PixelMask;
// What a picture covers, from two renders of it over different clear colours (so dark and
// see-through pixels count as well as light ones).
Mask Coverage(const engine::RgbaImage& overA, engine::Color clearA, const engine::RgbaImage& overB,
              engine::Color clearB);

// One level of a kind on the engine, with the seed that stands for all of them.
class SeedStudio {
 public:
  // `engine` has the game's content registered and outlives the studio.
  explicit SeedStudio(engine::Engine& engine);
  ~SeedStudio();
  SeedStudio(const SeedStudio&) = delete;
  SeedStudio& operator=(const SeedStudio&) = delete;

  // Builds the first level of `kind` in the catalogue as its seeds are pecked (a durian's
  // hull blown) and picks the seed drawn highest on the fruit; false when the kind has no
  // level or its fruit laid out no seed.
  bool Open(const content::LevelCatalog& catalog, Level::FruitType kind);
  Level* level() const { return level_; }
  Seed* seed() const { return seed_; }

  // Gives the seed `type`, whole and open to the beak (its shell open).
  void Show(Seed::SeedType type);

  // `size` pixels square at play scale round the seed's place: the seed on its fruit with the
  // other seeds hidden, or the seed's pictures alone. Alone leaves out what has one outline
  // whatever the seed is: the flesh piece (a mesh) a slice or a sector lays under the picture,
  // and a nut's shell.
  // `pixelsPerUnit` draws larger than play size, for a closer look at an outline.
  engine::RgbaImage RenderSeed(int size, engine::Color clear, float pixelsPerUnit = kPixelsPerUnit);
  engine::RgbaImage RenderSeedOnFruit(int size, engine::Color clear);
  // The fruit with none of its seeds round its middle: at play scale (or `pixelsPerUnit`), or
  // shrunk to fit.
  engine::RgbaImage RenderFruit(int size, engine::Color clear, float pixelsPerUnit = kPixelsPerUnit);
  engine::RgbaImage RenderWholeFruit(int size, engine::Color clear);
  // The larger side of what the fruit with no seeds draws, scene units.
  float FruitSide() const;

 private:
  enum class Shown { SeedAlone, SeedOnFruit, FruitAlone };
  struct Box {
    engine::Vector2 min{0, 0}, max{0, 0};
    bool empty = true;
    engine::Vector2 Middle() const { return (min + max) * 0.5f; }
  };
  struct Surface {
    std::unique_ptr<engine::OffscreenTarget> target;
    std::unique_ptr<engine::Canvas> canvas;
  };
  engine::RgbaImage Render(int size, engine::Color clear, engine::Vector2 middle, float pixelsPerUnit,
                           Shown shown);
  // What is drawn in the square of `side` scene units round `middle`, in scene units.
  Box DrawnBox(Shown shown, engine::Vector2 middle, float side);
  void BlowHull();
  void Close();

  engine::Engine& engine_;
  engine::GameObject* levelObject_ = nullptr;
  Level* level_ = nullptr;
  Seed* seed_ = nullptr;
  engine::Vector2 seedMiddle_{0, 0};  // the middle of what the seed draws, scene units
  Box fruitBox_;
  engine::GameObject* cameraObject_ = nullptr;
  std::map<int, Surface> surfaces_;  // by size: a canvas opens its font, which costs far more than a draw
};

}  // namespace seed_looks
