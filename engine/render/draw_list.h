#pragma once
// One frame of triangles in target pixels, kept as sortable items and handed to SDL
// as a few batched SDL_RenderGeometry calls. Internal to the renderer (includes SDL);
// tools and benchmarks may read it to see what a frame sends.

#include "engine/render/clip_region.h"
#include "engine/render/rgba_image.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class DrawList {
 public:
  struct Item {
    int layer = 0;
    int order = 0;
    SDL_Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;  // the item runs to the next item's firstIndex
    bool blend = true;
    std::int8_t filter = kKeepModes;
    bool own = false;  // drawn by our own rasteriser (see OwnTarget)
  };
  // How a texture is sampled: as set on the texture (blended, its own filter), or by the
  // list, which then also sets blending from `blend` (picture pages).
  // kAny: the texels sampled are all alike (plain shapes drawn from a white patch), so the
  // item takes the filter of its neighbours.
  static constexpr std::int8_t kKeepModes = -1, kNearest = 0, kLinear = 1, kAny = 2;
  static constexpr float kMinTwiceArea = 1e-4f;  // in square pixels

  struct Batch {
    SDL_Texture* texture = nullptr;
    const int* indices = nullptr;
    int indexCount = 0;
    bool blend = true;  // false: every texel is opaque, so blending can be skipped
    std::int8_t filter = kKeepModes;
    bool own = false;
  };

  // Where the items marked `own` are drawn, by DrawSoftwareTriangles instead of SDL: a
  // software target's surface, from the page's texels in memory.
  struct OwnTarget {
    SDL_Surface* surface = nullptr;
    SDL_Rect viewport{};  // where the list's pixel (0, 0) is, and all it may cover
    // The texels of a texture the list samples, or null (then its triangles are not drawn).
    const RgbaImage* (*texels)(const void* context, const SDL_Texture* texture) = nullptr;
    const void* context = nullptr;
  };

  // How far the list had grown, to take back what was added since (a sprite drawn
  // into a picture instead of the frame).
  struct Mark {
    std::size_t vertices = 0, indices = 0, items = 0;
    Item last;  // the last item as it was: a following Begin may have reused it
  };
  // A stretch of triangles since a mark that share a blend mode and texture.
  struct Run {
    SDL_Texture* texture = nullptr;
    bool blend = true;
    std::size_t firstIndex = 0, indexCount = 0;
  };

  void Reset();
  Mark MarkNow() const;
  void Rollback(const Mark& mark);
  // The runs of triangles added since `mark`, in submission order, into `out`.
  void RunsSince(const Mark& mark, std::vector<Run>& out) const;
  std::span<const int> Indices() const { return indices_; }

  // Following triangles belong to (layer, order) and sample `texture` (none: plain
  // colour). Consecutive calls with the same key extend one item. Opaque plain colour
  // (blend false) is drawn without blending, which SDL's software renderer does in
  // about two thirds of the time.
  // A texture's item with a `filter` other than kKeepModes is drawn with that filter and
  // with blending only if `blend`.
  // `own`: drawn by Submit's OwnTarget, not by SDL.
  void Begin(int layer, int order, SDL_Texture* texture, bool blend, std::int8_t filter = kKeepModes,
             bool own = false);
  int AddVertex(const SDL_Vertex& v) {
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size() - 1);
  }
  // Triangles without area are dropped: SDL's software renderer takes a pair of
  // triangles sharing an edge for a rectangle, and a flat one fools that test into
  // losing its neighbour.
  void AddTriangle(int a, int b, int c) {
    const SDL_FPoint& p = vertices_[static_cast<std::size_t>(a)].position;
    const SDL_FPoint& q = vertices_[static_cast<std::size_t>(b)].position;
    const SDL_FPoint& r = vertices_[static_cast<std::size_t>(c)].position;
    const float twiceArea = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    if (twiceArea > -kMinTwiceArea && twiceArea < kMinTwiceArea) return;
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }
  std::size_t IndexMark() const { return indices_.size(); }
  // Drops every triangle added since `mark`.
  void TruncateTo(std::size_t mark) { indices_.resize(mark); }
  // Replaces the triangles added since `mark` by their parts inside the union of the
  // regions (which must not overlap, or the overlap is drawn twice).
  void ClipSince(std::size_t mark, std::span<const ClipRegion> regions);

  // The item begun last paints this upright box of target pixels fully opaque (a large
  // picture's opaque middle, landing texel on pixel). When the lowest item of the frame is one
  // opaque upright quad (a background), Build leaves the largest such box drawn above it out
  // of that quad: those pixels would only be painted over whole, and on a GL that draws on
  // the processor every textured pixel is paid for.
  void Occlude(const SDL_FRect& box);

  // For SDL's own software renderer (2.26; draw_list_software.cpp says how it works): makes
  // the textured triangles since `mark` safe and true to their texels there. The renderer
  // copies two triangles in a row that form an upright rectangle; every other triangle it
  // rasterises itself, cutting corners and texel coordinates to whole numbers and taking
  // `texel coordinate * area` in 32 bits, which past 2^31 reads outside the texture (a
  // crash). Those triangles are cut into pieces too small for that, their corners put on
  // whole pixels with the texels that belong there. A pair it would copy from texels that
  // do not lie so (a quarter turn) is drawn as two such triangles instead.
  // `pictureOfShapes`: the texture holds shapes this renderer drew (cut to whole pixels as
  // it cuts them on the target), so it is sampled where such shapes would show it.
  void FitSoftwareTexelsSince(std::size_t mark, int textureWidth, int textureHeight, bool pictureOfShapes);

  // Orders the items by (layer, order, submission) and groups them into batches.
  void Build();
  // Sends the batches built last; returns the number of SDL calls that failed. Batches
  // of `own` items go to `own` (SDL's queue flushed first), or are not drawn without one.
  int Submit(SDL_Renderer* renderer, const OwnTarget* own = nullptr) const;

  std::span<const SDL_Vertex> Vertices() const { return vertices_; }
  std::span<const Batch> Batches() const { return batches_; }
  std::size_t ItemCount() const { return items_.size(); }
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  // The summed area of the triangles of the built batches, in square pixels: what the
  // rasteriser fills (overlaps counted once per triangle).
  double FilledArea() const;

 private:
  std::uint32_t ItemEnd(std::size_t item) const {
    return item + 1 < items_.size() ? items_[item + 1].firstIndex
                                    : static_cast<std::uint32_t>(indices_.size());
  }

  struct TexelMap;
  // Adds triangle abc cut `splits` times into four, each piece on whole pixels with corners
  // of its own, sampling the texels `map` gives them.
  void AddPieces(const TexelMap& map, SDL_Vertex a, SDL_Vertex b, SDL_Vertex c, int splits);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> sorted_;
  std::vector<int> sortedIndices_;
  // Replaces the lowest item's quad by the bands round the occluded box, into cut_.
  bool CutUnderOccluder();

  std::vector<int> clipScratch_;
  std::vector<std::uint8_t> pairScratch_;
  std::vector<Batch> batches_;
  struct Occluder {
    SDL_FRect box{};
    std::uint32_t item = 0;
    bool set = false;
  };
  Occluder occluder_;
  std::vector<int> cut_;  // the lowest item's triangles when it is cut
};

}  // namespace engine
