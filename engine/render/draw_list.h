#pragma once
// One frame of triangles in target pixels, kept as sortable items and handed to SDL
// as a few batched SDL_RenderGeometry calls. Internal to the renderer (includes SDL);
// tools and benchmarks may read it to see what a frame sends.

#include "engine/render/clip_region.h"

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
  void Begin(int layer, int order, SDL_Texture* texture, bool blend, std::int8_t filter = kKeepModes);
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

  // Orders the items by (layer, order, submission) and groups them into batches.
  void Build();
  // Sends the batches built last; returns the number of SDL calls that failed.
  int Submit(SDL_Renderer* renderer) const;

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

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> sorted_;
  std::vector<int> sortedIndices_;
  // Replaces the lowest item's quad by the bands round the occluded box, into cut_.
  bool CutUnderOccluder();

  std::vector<int> clipScratch_;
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
