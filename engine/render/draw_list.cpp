/*
 * Collects coloured and textured triangles as items in submission order, then turns them into as
 * few draw calls as their layers and modes allow. Begin opens or continues an item, and the
 * vertices and indices added after it belong to it; ClipSince, Rollback and RunsSince work on the
 * tail added since a mark. Build sorts the items, may cut a hole in the lowest one and fills the
 * batches, which Submit and FilledArea then read. Batches hold raw pointers into the index arrays,
 * so nothing may be added, clipped or rolled back between Build and its readers.
 */
#include "engine/render/draw_list.h"

#include "engine/render/software_triangles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// A clipped triangle against up to 12 planes has at most 15 corners.
constexpr int kMaxPolygon = 3 + ClipRegion::kMaxPlanes;

// Zero or more is the kept side, so a point exactly on the edge stays. The result scales with the
// length of the normal, which does no harm here: callers use its sign or a ratio of two sides.
float Side(const HalfPlane& p, const SDL_Vertex& v) {
  return p.nx * v.position.x + p.ny * v.position.y + p.d;
}

// Rounds to nearest rather than truncating: 10 to 20 at t = 0.25 is 12.5 and gives 13. With t
// between 0 and 1 the result stays between a and b, so the cast cannot wrap.
Uint8 LerpByte(Uint8 a, Uint8 b, float t) {
  return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

SDL_Vertex LerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  SDL_Vertex v;
  v.position = {a.position.x + (b.position.x - a.position.x) * t,
                a.position.y + (b.position.y - a.position.y) * t};
  v.color = {LerpByte(a.color.r, b.color.r, t), LerpByte(a.color.g, b.color.g, t),
             LerpByte(a.color.b, b.color.b, t), LerpByte(a.color.a, b.color.a, t)};
  v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                 a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
  return v;
}

// Sutherland–Hodgman against one plane; returns the new corner count.
int ClipPolygon(const SDL_Vertex* in, int n, const HalfPlane& plane, SDL_Vertex* out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const SDL_Vertex& a = in[i];
    // The modulo closes the polygon: the last corner's edge runs back to the first.
    const SDL_Vertex& b = in[(i + 1) % n];
    const float sa = Side(plane, a), sb = Side(plane, b);
    if (sa >= 0) out[m++] = a;
    // The signs differ here, so sa - sb is not zero and t lies between 0 and 1: sa = 3 and sb = -1
    // put the new corner at 0.75 of the way to b. A corner lying on the plane next to an outside
    // one comes out twice, and the area test in ClipSince drops the flat triangles that makes.
    if ((sa >= 0) != (sb >= 0) && m < kMaxPolygon) out[m++] = LerpVertex(a, b, sa / (sa - sb));
  }
  return m;
}

}  // namespace

void DrawList::Reset() {
  occluder_ = {};
  vertices_.clear();
  indices_.clear();
  items_.clear();
  sorted_.clear();
  sortedIndices_.clear();
  batches_.clear();
}

// The last item is copied whole because Begin can overwrite an empty one in place, which the sizes
// alone could not undo.
DrawList::Mark DrawList::MarkNow() const {
  return {vertices_.size(), indices_.size(), items_.size(), items_.empty() ? Item{} : items_.back()};
}

// The mark must come from this list with nothing before it removed since: the arrays are only
// meant to shrink here. An occluder set by a dropped item goes with it, and a smaller one it had
// replaced does not come back, which costs only some overdraw.
void DrawList::Rollback(const Mark& mark) {
  vertices_.resize(mark.vertices);
  indices_.resize(mark.indices);
  items_.resize(mark.items);
  if (!items_.empty()) items_.back() = mark.last;
  if (occluder_.set && occluder_.item >= mark.items) occluder_ = {};
}

// Ties the box to the item submitted last, so it is called after that item is begun. The item must
// cover the whole box opaquely, because Build may leave the lowest item undrawn beneath it. The
// largest box wins and a tie keeps the earlier; the negated tests also turn away NaN sizes.
void DrawList::Occlude(const SDL_FRect& box) {
  if (items_.empty() || !(box.w > 0) || !(box.h > 0)) return;
  if (occluder_.set && occluder_.box.w * occluder_.box.h >= box.w * box.h) return;
  occluder_ = {box, static_cast<std::uint32_t>(items_.size() - 1), true};
}

// Replaces the lowest item, if it is an opaque upright box of two triangles, by up to four bands
// around the occluder, so hidden pixels are not filled. It needs sorted_ in its final order: being
// first there is what puts the item under the occluder. On false the item is drawn as submitted.
bool DrawList::CutUnderOccluder() {
  cut_.clear();
  if (!occluder_.set || sorted_.size() < 2 || occluder_.item >= items_.size()) return false;
  const std::uint32_t low = sorted_[0];
  const Item& item = items_[low];
  if (occluder_.item == low || item.blend || ItemEnd(low) - item.firstIndex != 6) return false;
  const int* six = indices_.data() + item.firstIndex;
  const auto at = [&](int k) -> const SDL_Vertex& { return vertices_[static_cast<std::size_t>(six[k])]; };
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int k = 0; k < 6; ++k) {
    x0 = std::min(x0, at(k).position.x), y0 = std::min(y0, at(k).position.y);
    x1 = std::max(x1, at(k).position.x), y1 = std::max(y1, at(k).position.y);
  }
  if (!(x1 > x0) || !(y1 > y0)) return false;
  // One colour, texture coordinates following the position along each axis, and the two
  // triangles the box cut along a diagonal: each on three of its corners, leaving out
  // opposite ones (corner bits: 1 right, 2 bottom).
  SDL_FPoint uv0{}, uv1{};
  for (int k = 0; k < 6; ++k) {
    const SDL_Vertex& v = at(k);
    if (v.position.x == x0 && v.position.y == y0) uv0 = v.tex_coord;
    if (v.position.x == x1 && v.position.y == y1) uv1 = v.tex_coord;
  }
  // Each triangle sets one bit per corner it touches: corners 0, 1 and 3 give binary 1011, three
  // bits, and the lowest clear bit says corner 2 is missing. A repeated corner leaves fewer than
  // three bits and is refused.
  int missing[2] = {};
  for (int t = 0; t < 2; ++t) {
    int seen = 0;
    for (int k = 3 * t; k < 3 * t + 3; ++k) {
      const SDL_Vertex& v = at(k);
      const bool right = v.position.x == x1, bottom = v.position.y == y1;
      if ((!right && v.position.x != x0) || (!bottom && v.position.y != y0)) return false;
      if (std::memcmp(&v.color, &at(0).color, sizeof v.color) != 0) return false;
      if (v.tex_coord.x != (right ? uv1.x : uv0.x) || v.tex_coord.y != (bottom ? uv1.y : uv0.y)) return false;
      seen |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
    }
    if (std::popcount(static_cast<unsigned>(seen)) != 3) return false;
    missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
  }
  // Opposite corners are 0 and 3 or 1 and 2, and both pairs XOR to 3. Any other pair means the
  // triangles overlap and leave part of the box bare, so bands would paint more than the item did.
  if ((missing[0] ^ missing[1]) != 3) return false;
  const SDL_FRect& box = occluder_.box;
  // The hole is only the part of the occluder that lies over this item; without an overlap there
  // is nothing to save.
  const float hx0 = std::max(x0, box.x), hy0 = std::max(y0, box.y);
  const float hx1 = std::min(x1, box.x + box.w), hy1 = std::min(y1, box.y + box.h);
  if (!(hx1 > hx0) || !(hy1 > hy0)) return false;
  // A copy, not a reference: adding corners grows the vertex array, which can move its storage.
  const SDL_Vertex base = at(0);
  const auto corner = [&](float x, float y) {
    SDL_Vertex v = base;
    v.position = {x, y};
    v.tex_coord = {uv0.x + (uv1.x - uv0.x) * (x - x0) / (x1 - x0),
                   uv0.y + (uv1.y - uv0.y) * (y - y0) / (y1 - y0)};
    return AddVertex(v);
  };
  const auto band = [&](float ax, float ay, float bx, float by) {
    if (!(bx > ax) || !(by > ay)) return;
    const int a = corner(ax, ay), b = corner(bx, ay), c = corner(bx, by), d = corner(ax, by);
    cut_.insert(cut_.end(), {a, b, c, a, c, d});
  };
  // With an item from 0,0 to 100,100 and a hole from 20,30 to 60,80, above takes y 0 to 30, below
  // y 80 to 100, left x 0 to 20 and right x 60 to 100, both between y 30 and 80. The bands do not
  // overlap, and one without area is skipped.
  band(x0, y0, x1, hy0);    // above
  band(x0, hy1, x1, y1);    // below
  band(x0, hy0, hx0, hy1);  // left
  band(hx1, hy0, x1, hy1);  // right
  // Also true when the hole swallows the item and cut_ is empty: Build then counts no indices for
  // it and drops it.
  return true;
}

void DrawList::RunsSince(const Mark& mark, std::vector<Run>& out) const {
  out.clear();
  // Starts one item before the mark, since Begin may have gone on filling that one. Clamping to
  // mark.indices keeps its older part out: an item from 24 to 36 with the mark at 30 yields the
  // run 30 to 36.
  for (std::size_t i = mark.items > 0 ? mark.items - 1 : 0; i < items_.size(); ++i) {
    const std::size_t begin = std::max<std::size_t>(items_[i].firstIndex, mark.indices);
    const std::size_t end = ItemEnd(i);
    if (end <= begin) continue;
    // Runs are in submission order, not drawing order, and join across layers, orders and filters;
    // only texture, blend and adjoining indices count.
    if (!out.empty() && out.back().texture == items_[i].texture && out.back().blend == items_[i].blend &&
        out.back().firstIndex + out.back().indexCount == begin) {
      out.back().indexCount += end - begin;
    } else {
      out.push_back({items_[i].texture, items_[i].blend, begin, end - begin});
    }
  }
}

// Settles the modes before comparing, so that equal draws share an item: without a texture, filter
// and own mean nothing and are reset. A texture that keeps its own modes counts as blended, which
// also keeps CutUnderOccluder from treating it as opaque.
void DrawList::Begin(int layer, int order, SDL_Texture* texture, bool blend, std::int8_t filter, bool own) {
  if (texture == nullptr) filter = kKeepModes;
  own = own && texture != nullptr;
  blend = blend || (texture != nullptr && filter == kKeepModes);
  if (!items_.empty()) {
    const Item& last = items_.back();
    if (last.layer == layer && last.order == order && last.texture == texture && last.blend == blend &&
        last.filter == filter && last.own == own)
      return;
    // An item that received nothing is reused rather than left as an empty entry.
    if (last.firstIndex == indices_.size()) {
      items_.back() = {layer, order, texture, last.firstIndex, blend, filter, own};
      return;
    }
  }
  items_.push_back({layer, order, texture, static_cast<std::uint32_t>(indices_.size()), blend, filter, own});
}

// Replaces the indices from mark on by their parts inside the regions. Each region adds its own
// piece, so overlapping regions draw the overlap twice, no regions at all drop everything, and a
// region without planes keeps triangles whole. The mark must sit on a triangle boundary within the
// last item, because the firstIndex of items begun later is not adjusted.
void DrawList::ClipSince(std::size_t mark, std::span<const ClipRegion> regions) {
  clipScratch_.clear();
  SDL_Vertex bufA[kMaxPolygon];
  SDL_Vertex bufB[kMaxPolygon];
  for (std::size_t t = mark; t + 2 < indices_.size(); t += 3) {
    const int i0 = indices_[t], i1 = indices_[t + 1], i2 = indices_[t + 2];
    for (const ClipRegion& region : regions) {
      // Most triangles are wholly inside or wholly outside: keep or drop them as they are.
      bool inside = true, outside = false;
      for (int p = 0; p < region.count && !outside; ++p) {
        const float s0 = Side(region.planes[p], vertices_[i0]);
        const float s1 = Side(region.planes[p], vertices_[i1]);
        const float s2 = Side(region.planes[p], vertices_[i2]);
        // Only a triangle wholly behind one single plane is dropped here; one that misses the
        // region past a corner goes on to the cut, which leaves it too few corners.
        if (s0 < 0 && s1 < 0 && s2 < 0) outside = true;
        if (s0 < 0 || s1 < 0 || s2 < 0) inside = false;
      }
      if (outside) continue;
      if (inside) {
        clipScratch_.push_back(i0);
        clipScratch_.push_back(i1);
        clipScratch_.push_back(i2);
        continue;
      }
      bufA[0] = vertices_[i0];
      bufA[1] = vertices_[i1];
      bufA[2] = vertices_[i2];
      int n = 3;
      SDL_Vertex* in = bufA;
      SDL_Vertex* out = bufB;
      for (int p = 0; p < region.count && n >= 3; ++p) {
        n = ClipPolygon(in, n, region.planes[p], out);
        // After the swap, in holds the newest polygon, whichever buffer that is, so the code below
        // reads in and not out.
        std::swap(in, out);
      }
      if (n < 3) continue;
      const int base = static_cast<int>(vertices_.size());
      for (int k = 0; k < n; ++k) vertices_.push_back(in[k]);
      // The cut polygon is convex, so a fan from corner 0 fills it: five corners give 0 1 2, 0 2 3
      // and 0 3 4.
      for (int k = 1; k + 1 < n; ++k) {
        const SDL_FPoint& p = in[0].position;
        const SDL_FPoint& q = in[k].position;
        const SDL_FPoint& r = in[k + 1].position;
        // A cut through a corner repeats it; see AddTriangle for why flat ones must go.
        const float twiceArea = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        if (twiceArea > -kMinTwiceArea && twiceArea < kMinTwiceArea) continue;
        clipScratch_.push_back(base);
        clipScratch_.push_back(base + k);
        clipScratch_.push_back(base + k + 1);
      }
    }
  }
  indices_.resize(mark);
  indices_.insert(indices_.end(), clipScratch_.begin(), clipScratch_.end());
}

void DrawList::Build() {
  batches_.clear();
  sortedIndices_.clear();
  sorted_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) sorted_[i] = static_cast<std::uint32_t>(i);
  // The submission index breaks ties, so a plain sort is stable and needs no buffer.
  const auto before = [this](std::uint32_t x, std::uint32_t y) {
    const Item& a = items_[x];
    const Item& b = items_[y];
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return x < y;
  };
  const bool sorted = std::is_sorted(sorted_.begin(), sorted_.end(), before);
  if (!sorted) std::sort(sorted_.begin(), sorted_.end(), before);
  // Comes after the sort, which decides the lowest item, and before any batch takes a pointer, as
  // a cut changes where the indices are read from.
  const bool cut = CutUnderOccluder();
  const auto countOf = [&](std::uint32_t item) -> std::size_t {
    return cut && item == sorted_[0] ? cut_.size() : ItemEnd(item) - items_[item].firstIndex;
  };
  const bool inOrder = sorted && !cut;
  if (!inOrder) {
    // Filled completely before the batches are made: growing the array later would leave their
    // start pointers dangling.
    for (const std::uint32_t item : sorted_) {
      if (cut && item == sorted_[0]) {
        sortedIndices_.insert(sortedIndices_.end(), cut_.begin(), cut_.end());
      } else {
        sortedIndices_.insert(sortedIndices_.end(), indices_.begin() + items_[item].firstIndex,
                              indices_.begin() + ItemEnd(item));
      }
    }
  }
  // Batches point into the submission-order indices when nothing moved, so the common
  // already-sorted frame copies nothing.
  std::size_t offset = 0;
  for (const std::uint32_t item : sorted_) {
    const std::size_t count = countOf(item);
    if (count == 0) continue;
    SDL_Texture* texture = items_[item].texture;
    const bool blend = items_[item].blend;
    const std::int8_t filter = items_[item].filter;
    const bool own = items_[item].own;
    Batch* last = batches_.empty() ? nullptr : &batches_.back();
    // Items that follow each other here also have adjoining indices, so a batch grows by its count
    // alone. A kAny item fits either filter and the batch takes the first definite one: kAny,
    // kNearest, kAny, kLinear become a nearest batch of three and a linear one.
    if (last != nullptr && last->texture == texture && last->blend == blend && last->own == own &&
        (last->filter == filter || filter == kAny || last->filter == kAny)) {
      if (last->filter == kAny) last->filter = filter;
      last->indexCount += static_cast<int>(count);
    } else {
      const int* start = inOrder ? indices_.data() + items_[item].firstIndex : sortedIndices_.data() + offset;
      batches_.push_back({texture, start, static_cast<int>(count), blend, filter, own});
    }
    offset += count;
  }
}

// Sums half the cross product of each batched triangle, so a 10 by 20 box adds 100 twice. Overlaps
// count each time and parts off the target count too: it measures filling work, not visible area.
double DrawList::FilledArea() const {
  double area = 0;
  for (const Batch& batch : batches_) {
    for (int i = 0; i + 2 < batch.indexCount; i += 3) {
      const SDL_FPoint& p = vertices_[static_cast<std::size_t>(batch.indices[i])].position;
      const SDL_FPoint& q = vertices_[static_cast<std::size_t>(batch.indices[i + 1])].position;
      const SDL_FPoint& r = vertices_[static_cast<std::size_t>(batch.indices[i + 2])].position;
      area += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5;
    }
  }
  return area;
}

// Draws the batches in order and returns how many SDL refused; a failure does not stop the rest.
// An own batch whose texels cannot be had is skipped without being counted.
int DrawList::Submit(SDL_Renderer* renderer, const OwnTarget* own) const {
  int failures = 0;
  bool sent = false;
  for (const Batch& batch : batches_) {
    if (batch.own) {
      const RgbaImage* texels =
          own != nullptr && own->texels != nullptr ? own->texels(own->context, batch.texture) : nullptr;
      if (texels == nullptr) continue;
      // What SDL has queued (the clear included) lies under this: it goes first.
      SDL_RenderFlush(renderer);
      DrawSoftwareTriangles(own->surface, own->viewport, *texels, vertices_,
                            std::span<const int>(batch.indices, static_cast<std::size_t>(batch.indexCount)),
                            batch.blend);
      // The flush emptied SDL's queue, so a later mode change need not flush again until another
      // batch is queued.
      sent = false;
      continue;
    }
    // Plain colour takes the renderer's blend mode; textures keep their own unless the
    // batch sets them.
    if (batch.texture == nullptr)
      SDL_SetRenderDrawBlendMode(renderer, batch.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (batch.texture != nullptr && batch.filter != kKeepModes) {
      const SDL_ScaleMode scale = batch.filter == kNearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
      const SDL_BlendMode mode = batch.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      SDL_ScaleMode hasScale = SDL_ScaleModeNearest;
      SDL_BlendMode hasMode = SDL_BLENDMODE_BLEND;
      SDL_GetTextureScaleMode(batch.texture, &hasScale);
      SDL_GetTextureBlendMode(batch.texture, &hasMode);
      if (hasScale != scale || hasMode != mode) {
        // The renderer queues draws and reads a texture's modes when it runs them: what
        // was queued with the old modes goes first.
        if (sent) SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(batch.texture, scale);
        SDL_SetTextureBlendMode(batch.texture, mode);
      }
    }
    sent = true;
    if (SDL_RenderGeometry(renderer, batch.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           batch.indices, batch.indexCount) != 0) {
      ++failures;
    }
  }
  return failures;
}

}  // namespace engine
