// Textured triangles made safe and true for SDL 2.26's own software renderer.
//
// How that renderer draws them (SDL_SW_RenderGeometryRaw, SDL_SW_BlitTriangle):
// - Two triangles in a row that share two corners and lie on an upright rectangle, its
//   shared diagonal from top-left to bottom-right, in one colour, are copied as that
//   rectangle from the texels of those two corners (mirrored when they are the other way
//   round): sharp, fast, and wrong for a quarter turn, whose texels do not lie so.
// - Every other triangle is rasterised: its corners cut to whole pixels (counted in halves),
//   its texel coordinates cut to whole texels, the largest of them one less, and each
//   pixel takes the nearest texel. The texel is found through `third corner's texel
//   coordinate * area` in a 32-bit int (area: the corners' cross product in half pixels);
//   past 2^31 that wraps and the renderer reads outside the texture. A 600-pixel triangle
//   from texels 1000 into a page is enough to crash it.
// So every such triangle is cut into pieces small enough, each with corners of its own
// (never taken for half of a rectangle with a neighbour), put on whole pixels with the
// texel that belongs there chosen by us, rounding rather than cutting.

#include "engine/render/draw_list.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// Two triangles in a row that the renderer copies as a rectangle: corner a its top-left,
// b its bottom-right, c and c2 the other two.
struct SoftwareRect {
  bool taken = false;
  int a = -1, b = -1, c = -1, c2 = -1;
};

bool SameColor(SDL_Color p, SDL_Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

// The renderer's own test, step for step (its corner search included).
SoftwareRect TakenForRect(std::span<const SDL_Vertex> v, const int* prev, const int* cur) {
  SoftwareRect r;
  int shared = 0;
  for (int j = 0; j < 3; ++j) {
    if (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ++shared;
  }
  if (shared != 2) return r;
  const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
  const auto at = [&](int k) { return v[static_cast<std::size_t>(k)].position; };
  const SDL_FPoint p0 = at(k0), p1 = at(k1), p2 = at(k2);
  if (p0.x <= p1.x && p0.y <= p1.y) {
    r.a = p0.x <= p2.x && p0.y <= p2.y ? k0 : k2;
  } else {
    r.a = p1.x <= p2.x && p1.y <= p2.y ? k1 : k2;
  }
  if (p0.x >= p1.x && p0.y >= p1.y) {
    r.b = p0.x >= p2.x && p0.y >= p2.y ? k0 : k2;
  } else {
    r.b = p1.x >= p2.x && p1.y >= p2.y ? k1 : k2;
  }
  const auto other = [&](const int* t) {
    if (t[0] != r.a && t[0] != r.b) return t[0];
    if (t[1] != r.a && t[1] != r.b) return t[1];
    return t[2];
  };
  r.c = other(cur);
  r.c2 = other(prev);
  const SDL_FPoint a = at(r.a), b = at(r.b);
  const auto corner = [&](int k) {
    const SDL_FPoint c = at(k);
    return (a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x);
  };
  if (!corner(r.c) || !corner(r.c2)) return r;
  const auto color = [&](int k) { return v[static_cast<std::size_t>(k)].color; };
  r.taken = SameColor(color(r.a), color(r.b)) && SameColor(color(r.a), color(r.c)) &&
            SameColor(color(r.a), color(r.c2));
  return r;
}

// Whether the copy shows what the two triangles map: the texels of the other two corners
// lie where the copy puts them, and the box is at least a texel each way (a thinner one
// the renderer fills with the plain vertex colour). A picture of shapes is not copied
// mirrored: its shapes were cut to whole texels up and left, which mirrored lands a pixel
// off the shapes on the target (cut up and left too); drawn alone it is placed right.
bool CopiesAsMapped(std::span<const SDL_Vertex> v, const SoftwareRect& r, int textureWidth, int textureHeight,
                    bool pictureOfShapes) {
  const auto& a = v[static_cast<std::size_t>(r.a)];
  const auto& b = v[static_cast<std::size_t>(r.b)];
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  const int sx = static_cast<int>(a.tex_coord.x * tw), sy = static_cast<int>(a.tex_coord.y * th);
  const int sw = static_cast<int>(b.tex_coord.x * tw - static_cast<float>(sx));
  const int sh = static_cast<int>(b.tex_coord.y * th - static_cast<float>(sy));
  if (sw == 0 || sh == 0 || (pictureOfShapes && (sw < 0 || sh < 0))) return false;
  const auto mapped = [&](int k) {
    const SDL_Vertex& c = v[static_cast<std::size_t>(k)];
    const float u = c.position.x == a.position.x ? a.tex_coord.x : b.tex_coord.x;
    const float w = c.position.y == b.position.y ? b.tex_coord.y : a.tex_coord.y;
    return std::fabs(c.tex_coord.x - u) * tw <= 0.5f && std::fabs(c.tex_coord.y - w) * th <= 0.5f;
  };
  return mapped(r.c) && mapped(r.c2);
}

// Where the renderer's texel product wraps is 2^31; pieces are cut for half of it.
constexpr double kTexelProductLimit = 1073741824.0;
// Four to the eighth pieces of a triangle at most: one that would need more is tens of
// thousands of pixels across, past what the renderer can place (its corners go through
// int), and is left out.
constexpr int kMaxSplits = 8;

// Above the renderer's product for a piece of this triangle cut `splits` times into four:
// corners moved by under a pixel each, any texel of the texture.
double TexelProductBound(const SDL_Vertex& p, const SDL_Vertex& q, const SDL_Vertex& r, int textureWidth,
                         int textureHeight, int splits) {
  const double x0 = p.position.x, y0 = p.position.y;
  const double twiceArea =
      std::fabs((q.position.x - x0) * (r.position.y - y0) - (q.position.y - y0) * (r.position.x - x0));
  const double width = std::max({x0, double{q.position.x}, double{r.position.x}}) -
                       std::min({x0, double{q.position.x}, double{r.position.x}});
  const double height = std::max({y0, double{q.position.y}, double{r.position.y}}) -
                        std::min({y0, double{q.position.y}, double{r.position.y}});
  const double side = std::ldexp(1.0, splits);
  // Each corner moving by under a pixel changes twice the area by under 4 * (w + h) + 8;
  // counted in half pixels the area is four times that.
  const double area = 4.0 * (twiceArea / (side * side) + 4.0 * (width + height) / side + 8.0);
  return area * static_cast<double>(std::max(textureWidth, textureHeight));
}

// The middle of a side, the same whichever way round the side is given, so two triangles
// sharing it cut it at the same point and no crack opens between their pieces.
SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
  const auto half = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  SDL_Vertex m;
  m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
  m.color = {half(a.color.r, b.color.r), half(a.color.g, b.color.g), half(a.color.b, b.color.b),
             half(a.color.a, b.color.a)};
  m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
  return m;
}

}  // namespace

// Where in the texture (in texels) a point of the target lies, as the triangle maps it.
struct DrawList::TexelMap {
  double px = 0, py = 0;    // the first corner
  double e1x = 0, e1y = 0;  // to the second
  double e2x = 0, e2y = 0;  // to the third
  double t0x = 0, t0y = 0;  // their texels
  double d1x = 0, d1y = 0;
  double d2x = 0, d2y = 0;
  double det = 0;
  double shift = 0;  // 0.5 for a picture of shapes (see Sample)
  int width = 0, height = 0;

  TexelMap(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int w, int h, bool pictureOfShapes)
      : px(a.position.x),
        py(a.position.y),
        e1x(b.position.x - px),
        e1y(b.position.y - py),
        e2x(c.position.x - px),
        e2y(c.position.y - py),
        t0x(static_cast<double>(a.tex_coord.x) * w),
        t0y(static_cast<double>(a.tex_coord.y) * h),
        d1x(static_cast<double>(b.tex_coord.x) * w - t0x),
        d1y(static_cast<double>(b.tex_coord.y) * h - t0y),
        d2x(static_cast<double>(c.tex_coord.x) * w - t0x),
        d2y(static_cast<double>(c.tex_coord.y) * h - t0y),
        det(e1x * e2y - e1y * e2x),
        shift(pictureOfShapes ? 0.5 : 0.0),
        width(w),
        height(h) {}

  // The texel (continuous) the renderer should reach at corner (x, y), a whole pixel: what
  // the pixel centre x + 0.5 shows is found at x + 0.5 of its map. A picture of shapes was
  // itself drawn with its corners cut to whole texels, as the shapes it stands for would be
  // on the target: both are on average half a pixel up and left of where they are, which
  // for a turned or stretched picture is not the same place; sampled half a pixel on and
  // back the picture lands where those shapes would.
  void Sample(double x, double y, double& tx, double& ty) const {
    const double dx = x + shift - px, dy = y + shift - py;
    const double s = det != 0 ? (dx * e2y - dy * e2x) / det : 0;
    const double t = det != 0 ? (e1x * dy - e1y * dx) / det : 0;
    tx = t0x + s * d1x + t * d2x - shift;
    ty = t0y + s * d1y + t * d2y - shift;
  }
};

void DrawList::AddPieces(const TexelMap& map, SDL_Vertex a, SDL_Vertex b, SDL_Vertex c, int splits) {
  if (splits > 0) {
    const SDL_Vertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
    AddPieces(map, a, ab, ca, splits - 1);
    AddPieces(map, ab, b, bc, splits - 1);
    AddPieces(map, ca, bc, c, splits - 1);
    AddPieces(map, ab, bc, ca, splits - 1);
    return;
  }
  SDL_Vertex corner[3] = {a, b, c};
  long long dx[3], dy[3];
  int sx[3], sy[3];
  for (int i = 0; i < 3; ++i) {
    const double x = std::floor(static_cast<double>(corner[i].position.x));
    const double y = std::floor(static_cast<double>(corner[i].position.y));
    double tx = 0, ty = 0;
    map.Sample(x, y, tx, ty);
    dx[i] = static_cast<long long>(x);
    dy[i] = static_cast<long long>(y);
    sx[i] = static_cast<int>(std::clamp(std::lround(tx), 0L, static_cast<long>(map.width - 1)));
    sy[i] = static_cast<int>(std::clamp(std::lround(ty), 0L, static_cast<long>(map.height - 1)));
    corner[i].position = {static_cast<float>(x), static_cast<float>(y)};
  }
  // Flat once on whole pixels: the renderer would draw nothing of it either.
  const long long area =
      4 * std::llabs((dx[1] - dx[0]) * (dy[2] - dy[0]) - (dy[1] - dy[0]) * (dx[2] - dx[0]));
  if (area == 0) return;
  // The renderer takes one off the largest texel coordinate on each axis that has a
  // spread: one more here, so it samples the ones chosen.
  const auto undoLargest = [](int* s, int size) {
    const int most = std::max({s[0], s[1], s[2]}), least = std::min({s[0], s[1], s[2]});
    if (most == least) return;
    for (int i = 0; i < 3; ++i) {
      if (s[i] == most) s[i] = std::min(s[i] + 1, size - 1);
    }
  };
  undoLargest(sx, map.width);
  undoLargest(sy, map.height);
  // The renderer's product for the piece as it will see it (third corner, after its own
  // step back): the cut above keeps it in range; a piece that is not is left out.
  const auto reduced = [](const int* s, int i) {
    const int most = std::max({s[0], s[1], s[2]}), least = std::min({s[0], s[1], s[2]});
    return most != least && s[i] == most ? s[i] - 1 : s[i];
  };
  if (area * std::max(reduced(sx, 2), reduced(sy, 2)) > INT_MAX) return;
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 3; ++i) {
    // Half a texel in, so the renderer's cut of coordinate * size lands on the texel itself.
    corner[i].tex_coord = {(static_cast<float>(sx[i]) + 0.5f) / static_cast<float>(map.width),
                           (static_cast<float>(sy[i]) + 0.5f) / static_cast<float>(map.height)};
    vertices_.push_back(corner[i]);
  }
  clipScratch_.push_back(base);
  clipScratch_.push_back(base + 1);
  clipScratch_.push_back(base + 2);
}

void DrawList::FitSoftwareTexelsSince(std::size_t mark, int textureWidth, int textureHeight,
                                      bool pictureOfShapes) {
  if (textureWidth <= 0 || textureHeight <= 0 || indices_.size() < mark + 3) return;
  // How the renderer will take each triangle, in order as it goes: 1 in a rectangle
  // copied as it is mapped, else drawn alone.
  const std::size_t count = (indices_.size() - mark) / 3;
  pairScratch_.assign(count, 0);
  const auto corners = [&](std::size_t t) { return indices_.data() + mark + t * 3; };
  std::size_t alone = count;
  for (std::size_t t = 1, prev = 0; t < count; ++t) {
    const SoftwareRect rect = TakenForRect(vertices_, corners(prev), corners(t));
    if (!rect.taken) {
      prev = t;
      continue;
    }
    // The pair is taken either way: the next triangle starts afresh.
    if (CopiesAsMapped(vertices_, rect, textureWidth, textureHeight, pictureOfShapes)) {
      pairScratch_[prev] = pairScratch_[t] = 1;
      alone -= 2;
    }
    prev = ++t;
  }
  if (alone == 0) return;
  // The cuts into four a triangle drawn alone needs, or -1 past the most there may be.
  const auto needs = [&](std::size_t t) {
    const int* k = corners(t);
    for (int splits = 0; splits <= kMaxSplits; ++splits) {
      if (TexelProductBound(vertices_[static_cast<std::size_t>(k[0])],
                            vertices_[static_cast<std::size_t>(k[1])],
                            vertices_[static_cast<std::size_t>(k[2])], textureWidth, textureHeight,
                            splits) <= kTexelProductLimit) {
        return splits;
      }
    }
    return -1;
  };
  // Every triangle drawn alone is cut as finely as the one that needs it most, so the
  // sides they share are cut at the same points.
  int splits = 0;
  for (std::size_t t = 0; t < count; ++t) {
    if (pairScratch_[t] == 0) splits = std::max(splits, needs(t));
  }
  clipScratch_.clear();
  for (std::size_t t = 0; t < count; ++t) {
    const int* k = corners(t);
    if (pairScratch_[t] == 1) {
      clipScratch_.insert(clipScratch_.end(), k, k + 3);
      continue;
    }
    if (needs(t) < 0) continue;
    const SDL_Vertex p = vertices_[static_cast<std::size_t>(k[0])];
    const SDL_Vertex q = vertices_[static_cast<std::size_t>(k[1])];
    const SDL_Vertex r = vertices_[static_cast<std::size_t>(k[2])];
    AddPieces(TexelMap(p, q, r, textureWidth, textureHeight, pictureOfShapes), p, q, r, splits);
  }
  indices_.resize(mark);
  indices_.insert(indices_.end(), clipScratch_.begin(), clipScratch_.end());
}

}  // namespace engine
