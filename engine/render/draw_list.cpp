#include "engine/render/draw_list.h"

#include "engine/render/software_triangles.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A clipped triangle against up to 12 planes has at most 15 corners.
constexpr int kMaxPolygon = 3 + ClipRegion::kMaxPlanes;

float Side(const HalfPlane& p, const SDL_Vertex& v) {
  return p.nx * v.position.x + p.ny * v.position.y + p.d;
}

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
    const SDL_Vertex& b = in[(i + 1) % n];
    const float sa = Side(plane, a), sb = Side(plane, b);
    if (sa >= 0) out[m++] = a;
    if ((sa >= 0) != (sb >= 0) && m < kMaxPolygon) out[m++] = LerpVertex(a, b, sa / (sa - sb));
  }
  return m;
}

}  // namespace

void DrawList::Reset() {
  vertices_.clear();
  indices_.clear();
  items_.clear();
  sorted_.clear();
  sortedIndices_.clear();
  batches_.clear();
}

DrawList::Mark DrawList::MarkNow() const {
  return {vertices_.size(), indices_.size(), items_.size(), items_.empty() ? Item{} : items_.back()};
}

void DrawList::Rollback(const Mark& mark) {
  vertices_.resize(mark.vertices);
  indices_.resize(mark.indices);
  items_.resize(mark.items);
  if (!items_.empty()) items_.back() = mark.last;
}

void DrawList::RunsSince(const Mark& mark, std::vector<Run>& out) const {
  out.clear();
  for (std::size_t i = mark.items > 0 ? mark.items - 1 : 0; i < items_.size(); ++i) {
    const std::size_t begin = std::max<std::size_t>(items_[i].firstIndex, mark.indices);
    const std::size_t end = ItemEnd(i);
    if (end <= begin) continue;
    if (!out.empty() && out.back().texture == items_[i].texture && out.back().blend == items_[i].blend &&
        out.back().firstIndex + out.back().indexCount == begin) {
      out.back().indexCount += end - begin;
    } else {
      out.push_back({items_[i].texture, items_[i].blend, begin, end - begin});
    }
  }
}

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
        std::swap(in, out);
      }
      if (n < 3) continue;
      const int base = static_cast<int>(vertices_.size());
      for (int k = 0; k < n; ++k) vertices_.push_back(in[k]);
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
  const bool inOrder = std::is_sorted(sorted_.begin(), sorted_.end(), before);
  if (!inOrder) {
    std::sort(sorted_.begin(), sorted_.end(), before);
    for (const std::uint32_t item : sorted_) {
      sortedIndices_.insert(sortedIndices_.end(), indices_.begin() + items_[item].firstIndex,
                            indices_.begin() + ItemEnd(item));
    }
  }
  // Batches point into the submission-order indices when nothing moved, so the common
  // already-sorted frame copies nothing.
  std::size_t offset = 0;
  for (const std::uint32_t item : sorted_) {
    const std::size_t count = ItemEnd(item) - items_[item].firstIndex;
    if (count == 0) continue;
    SDL_Texture* texture = items_[item].texture;
    const bool blend = items_[item].blend;
    const std::int8_t filter = items_[item].filter;
    const bool own = items_[item].own;
    Batch* last = batches_.empty() ? nullptr : &batches_.back();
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
