/*
 * Packs RGBA pictures into texture pages, so that many can be drawn from one texture. Add is the
 * way in: a large picture gets a page exactly its size, any other goes through Place, which finds
 * room on a shelf of a shared page, and then Upload sends the texels and, if asked, keeps a copy
 * in memory for Pixels. WhitePage puts a small white patch on the first shared page by the same
 * two steps. All of them work on one list of pages, which Clear empties for reuse, making earlier
 * slots stale.
 */
#include "engine/render/picture_atlas.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {
// Texels between two pictures on a page, on top of the border each picture brings.
constexpr int kSpacing = 1;
}  // namespace

// Limits too small are raised: a page is at least 64 texels a side, and at least one page is
// allowed.
PictureAtlas::PictureAtlas(SDL_Renderer* renderer, Limits limits) : renderer_(renderer), limits_(limits) {
  limits_.pageSize = std::max(limits_.pageSize, 64);
  limits_.maxPages = std::max(limits_.maxPages, 1);
}

// The renderer is borrowed and must outlive the atlas, since SDL_DestroyRenderer frees the
// textures of its renderer too.
PictureAtlas::~PictureAtlas() {
  for (Page& page : pages_) {
    if (page.texture != nullptr) SDL_DestroyTexture(page.texture);
  }
}

SDL_Texture* PictureAtlas::MakeTexture(int width, int height) {
  if (renderer_ == nullptr) return nullptr;
  // RGBA32 names the bytes R, G, B, A in memory, the order pictures keep them in.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) {
    // Upload shares this flag, so one warning covers both kinds of failure.
    if (!warned_) {
      Log::Warning("render: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                   " picture page: " + SDL_GetError());
      warned_ = true;
    }
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Pictures are drawn turned and a little scaled as well as texel for texel.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// Takes room without writing texels. The spacing goes right and below, so it counts against the
// page's size as well.
std::optional<PictureAtlas::Slot> PictureAtlas::Place(Page& page, int width, int height) {
  const int w = width + kSpacing, h = height + kSpacing;
  if (w > page.width || h > page.height) return std::nullopt;
  // The lowest shelf the picture fits without wasting more than a third of its height.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    // A shelf 30 high takes heights (spacing included) from 20 to 30: 19 * 3 = 57 is under 60 and
    // is refused. Among those that fit, the lowest wins.
    if (shelf.height >= h && h * 3 >= shelf.height * 2 && shelf.used + w <= page.width &&
        (best == nullptr || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (best == nullptr) {
    // A new shelf is exactly as high as this picture and its spacing, and keeps that height until
    // Clear.
    if (page.shelvesBottom + h > page.height) return std::nullopt;
    best = &page.shelves.emplace_back(Shelf{page.shelvesBottom, h, 0});
    page.shelvesBottom += h;
  }
  Slot slot{page.texture, best->used, best->y, width, height, page.width, page.height};
  best->used += w;
  page.texelsUsed += static_cast<long long>(width) * height;
  return slot;
}

bool PictureAtlas::Upload(const Slot& slot, const RgbaImage& image) {
  const SDL_Rect rect{slot.x, slot.y, slot.width, slot.height};
  if (SDL_UpdateTexture(slot.texture, &rect, image.pixels.data(), image.width * 4) != 0) {
    if (!warned_) {
      Log::Warning(std::string("render: cannot upload a picture: ") + SDL_GetError());
      warned_ = true;
    }
    return false;
  }
  // The copy is made only after SDL took the texels, and starts as a whole page of zeros at the
  // first upload.
  if (!limits_.keepPixels) return true;
  for (Page& page : pages_) {
    if (page.texture != slot.texture) continue;
    RgbaImage& to = page.pixels;
    if (to.Empty()) {
      to.width = page.width;
      to.height = page.height;
      to.pixels.assign(to.ByteSize(), 0);
    }
    for (int y = 0; y < slot.height; ++y) {
      const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 4;
      // Offsets are in bytes, four a texel: on a page 256 wide, a slot at (10, 5) starts at (5 *
      // 256 + 10) * 4 = 5160.
      std::copy(from, from + slot.width * 4,
                to.pixels.begin() + (static_cast<std::ptrdiff_t>(slot.y + y) * to.width + slot.x) * 4);
    }
  }
  return true;
}

// Null means either a texture of no page here or a page without a copy.
const RgbaImage* PictureAtlas::Pixels(const SDL_Texture* texture) const {
  for (const Page& page : pages_) {
    if (page.texture == texture) return page.pixels.Empty() ? nullptr : &page.pixels;
  }
  return nullptr;
}

namespace {
constexpr int kWhite = 4;  // texels a side of the white corner
}  // namespace

PictureAtlas::Page* PictureAtlas::NewSharedPage() {
  SDL_Texture* texture = MakeTexture(limits_.pageSize, limits_.pageSize);
  if (texture == nullptr) return nullptr;
  Page& page = pages_.emplace_back();
  page.texture = texture;
  page.width = page.height = limits_.pageSize;
  return &page;
}

SDL_Texture* PictureAtlas::WhitePage(Vector2& uv) {
  Page* first = nullptr;
  for (Page& page : pages_) {
    if (!page.own) {
      first = &page;
      break;
    }
  }
  if (first == nullptr) return nullptr;  // no page yet: nothing to share a draw call with
  if (!first->white) {
    // A page is only ever started over as a whole, so the corner stays until then.
    const std::optional<Slot> slot = Place(*first, kWhite, kWhite);
    if (!slot) return nullptr;
    RgbaImage white;
    white.width = white.height = kWhite;
    white.pixels.assign(white.ByteSize(), 255);
    if (!Upload(*slot, white)) return nullptr;
    first->white = true;
    // The middle of the patch, two texels from each edge, so linear filtering blends white with
    // white only.
    first->whiteUv = {(static_cast<float>(slot->x) + kWhite * 0.5f) / static_cast<float>(first->width),
                      (static_cast<float>(slot->y) + kWhite * 0.5f) / static_cast<float>(first->height)};
  }
  uv = first->whiteUv;
  return first->texture;
}

std::optional<PictureAtlas::Slot> PictureAtlas::Add(const RgbaImage& image) {
  if (image.Empty() || image.pixels.size() != image.ByteSize()) return std::nullopt;
  const int side = limits_.pageSize;
  // Larger than half a page: sharing would leave most of the page unusable.
  if (image.width > side / 2 || image.height > side / 2) {
    // Pages of one picture count towards the limit like shared ones.
    if (static_cast<int>(pages_.size()) >= limits_.maxPages) return std::nullopt;
    SDL_Texture* texture = MakeTexture(image.width, image.height);
    if (texture == nullptr) return std::nullopt;
    Page& page = pages_.emplace_back();
    page.texture = texture;
    page.width = image.width;
    page.height = image.height;
    page.own = true;
    page.texelsUsed = static_cast<long long>(image.width) * image.height;
    const Slot slot{texture, 0, 0, image.width, image.height, image.width, image.height};
    if (!Upload(slot, image)) return std::nullopt;
    return slot;
  }
  std::optional<Slot> slot;
  for (Page& page : pages_) {
    // Stops at the first page with room, so older pages fill up before newer ones.
    if (!page.own && (slot = Place(page, image.width, image.height))) break;
  }
  if (!slot) {
    if (static_cast<int>(pages_.size()) >= limits_.maxPages) return std::nullopt;
    Page* page = NewSharedPage();
    if (page == nullptr) return std::nullopt;
    slot = Place(*page, image.width, image.height);
    if (!slot) return std::nullopt;
  }
  if (!Upload(*slot, image)) return std::nullopt;
  return slot;
}

// Pages of one picture are destroyed, while shared ones keep their texture and start again with no
// shelves. Slots and white coordinates handed out before must not be used afterwards.
void PictureAtlas::Clear() {
  std::erase_if(pages_, [](Page& page) {
    if (!page.own) return false;
    SDL_DestroyTexture(page.texture);
    return true;
  });
  for (Page& page : pages_) {
    page.shelves.clear();
    page.shelvesBottom = 0;
    page.texelsUsed = 0;
    // The patch's room is given up with the shelves, so the next WhitePage call places and uploads
    // it again.
    page.white = false;
  }
}

// The share of page texels holding pictures, spacing left out: one 512 by 512 picture on a 1024
// page gives 0.25. No pages gives 0.
double PictureAtlas::Occupancy() const {
  long long used = 0, all = 0;
  for (const Page& page : pages_) {
    used += page.texelsUsed;
    all += static_cast<long long>(page.width) * page.height;
  }
  return all > 0 ? static_cast<double>(used) / static_cast<double>(all) : 0.0;
}

}  // namespace engine
