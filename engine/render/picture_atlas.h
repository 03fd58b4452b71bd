#pragma once
// A few large textures (pages) that hold many small pictures side by side, so a frame
// drawn from them needs only a handful of draw calls. Pictures are packed on shelves
// with a texel of spacing; each picture brings its own transparent border, so filtering
// at its edge never reaches a neighbour. A picture too large for a shared page gets a
// page of its own. Slots are not freed one by one: when the pages are full, Clear starts
// them over. Internal to the renderer.

#include "engine/core/math.h"
#include "engine/render/rgba_image.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class PictureAtlas {
 public:
  struct Limits {
    int pageSize = 2048;  // texels a side of a shared page
    int maxPages = 6;     // shared and own pages together
    // Each page also kept in memory, so a software target can draw from it itself.
    bool keepPixels = false;
  };
  // Where a picture lives: its page and its texel rectangle there (border included).
  struct Slot {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int pageWidth = 0, pageHeight = 0;
  };

  PictureAtlas(SDL_Renderer* renderer, Limits limits);
  ~PictureAtlas();
  PictureAtlas(const PictureAtlas&) = delete;
  PictureAtlas& operator=(const PictureAtlas&) = delete;

  // Finds room for `image` and uploads it there. Empty when there is no room left (Clear
  // and try again later) or the renderer refuses (logged once).
  std::optional<Slot> Add(const RgbaImage& image);
  // Forgets every slot; shared pages are kept for reuse, own pages let go.
  void Clear();

  std::size_t PageCount() const { return pages_.size(); }
  // The first shared page with a few opaque white texels at `uv` (added if need be): plain
  // shapes drawn from there share a draw call with the pictures of that page. Null when
  // there is no shared page yet or the renderer refuses.
  SDL_Texture* WhitePage(Vector2& uv);
  const Limits& limits() const { return limits_; }
  // The texels of a page, with `keepPixels` (else null; null too for a texture not a page).
  const RgbaImage* Pixels(const SDL_Texture* page) const;
  // Texels in use over texels of all pages (how full the atlas is).
  double Occupancy() const;

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool own = false;       // holds one large picture
    int shelvesBottom = 0;  // first free row under the shelves
    std::vector<Shelf> shelves;
    long long texelsUsed = 0;
    bool white = false;  // holds the white texels
    Vector2 whiteUv;
    RgbaImage pixels;  // with `keepPixels`, from the first upload on
  };
  SDL_Texture* MakeTexture(int width, int height);
  Page* NewSharedPage();
  std::optional<Slot> Place(Page& page, int width, int height);
  bool Upload(const Slot& slot, const RgbaImage& image);

  SDL_Renderer* renderer_;
  Limits limits_;
  std::vector<Page> pages_;
  bool warned_ = false;
};

}  // namespace engine
