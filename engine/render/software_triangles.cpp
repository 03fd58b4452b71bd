#include "engine/render/software_triangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// (x * a + y * (255 - a)) / 255, rounded.
inline std::uint32_t Mix(std::uint32_t x, std::uint32_t y, std::uint32_t a) {
  const std::uint32_t v = x * a + y * (255 - a) + 128;
  return (v + (v >> 8)) >> 8;
}

// Where each of the R, G, B, A bytes lies in a texel read as one 32-bit word.
constexpr int kR = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 24, kG = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 : 16;
constexpr int kB = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 16 : 8, kA = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 24 : 0;

// Between two texels (each byte a channel), `w` of 256 of the way from p to q: two
// channels at a time in the halves of a 32-bit word.
inline std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, int w) {
  const auto u = static_cast<std::uint32_t>(w), keep = 256 - u;
  const std::uint32_t even = ((p & 0x00FF00FFu) * keep + (q & 0x00FF00FFu) * u + 0x00800080u) >> 8;
  const std::uint32_t odd =
      (((p >> 8) & 0x00FF00FFu) * keep + ((q >> 8) & 0x00FF00FFu) * u + 0x00800080u) >> 8;
  return (even & 0x00FF00FFu) | ((odd & 0x00FF00FFu) << 8);
}

inline std::uint32_t Times(std::uint32_t x, std::uint32_t m) {
  const std::uint32_t v = x * m + 128;
  return (v + (v >> 8)) >> 8;
}

}  // namespace

void DrawSoftwareTriangles(SDL_Surface* surface, const SDL_Rect& viewport, const RgbaImage& texture,
                           std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool blend) {
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || texture.Empty() ||
      texture.pixels.size() != texture.ByteSize()) {
    return;
  }
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  SDL_Rect area;
  if (!SDL_IntersectRect(&viewport, &whole, &area)) return;
  const int tw = texture.width, th = texture.height;
  // RGBA bytes, read four at a time.
  const auto* texels = reinterpret_cast<const std::uint32_t*>(texture.pixels.data());
  auto* const rows = static_cast<std::uint8_t*>(surface->pixels);
  const int pitch = surface->pitch;
  const auto vertexCount = static_cast<long long>(vertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < 0 || indices[i + 1] < 0 || indices[i + 2] < 0 || indices[i] >= vertexCount ||
        indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
      continue;
    }
    const SDL_Vertex* v[3] = {&vertices[static_cast<std::size_t>(indices[i])],
                              &vertices[static_cast<std::size_t>(indices[i + 1])],
                              &vertices[static_cast<std::size_t>(indices[i + 2])]};
    // Corners cut to whole pixels and counted in halves: pixel centres are odd numbers.
    long long x[3], y[3];
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
      const double px = std::floor(static_cast<double>(v[k]->position.x));
      const double py = std::floor(static_cast<double>(v[k]->position.y));
      // Far past any surface: nothing SDL could place either.
      finite = finite && std::fabs(px) < 1e7 && std::fabs(py) < 1e7;
      x[k] = 2 * static_cast<long long>(finite ? px : 0);
      y[k] = 2 * static_cast<long long>(finite ? py : 0);
    }
    if (!finite) continue;
    long long twice = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (twice == 0) continue;
    if (twice < 0) {  // one winding from here on
      std::swap(v[1], v[2]);
      std::swap(x[1], x[2]);
      std::swap(y[1], y[2]);
      twice = -twice;
    }
    // The pixels whose centres the corners span, within the viewport (list pixels).
    const long long minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const long long minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const long long left = std::max<long long>((minX + 1) / 2 - 1, area.x - viewport.x);
    const long long right = std::min<long long>(maxX / 2 + 1, area.x + area.w - viewport.x);
    const long long top = std::max<long long>((minY + 1) / 2 - 1, area.y - viewport.y);
    const long long bottom = std::min<long long>(maxY / 2 + 1, area.y + area.h - viewport.y);
    if (left >= right || top >= bottom) continue;

    // The texel under a pixel: the triangle's own map from its corners as given, read at the
    // pixel's centre and half a pixel on, then half a texel back (a picture of shapes, see
    // the header); texel k's centre is at k + 0.5, filtering between the four nearest.
    const double px0 = v[0]->position.x, py0 = v[0]->position.y;
    const double e1x = v[1]->position.x - px0, e1y = v[1]->position.y - py0;
    const double e2x = v[2]->position.x - px0, e2y = v[2]->position.y - py0;
    const double det = e1x * e2y - e1y * e2x;
    if (!(std::fabs(det) > 1e-9)) continue;
    const double t0x = v[0]->tex_coord.x * tw, t0y = v[0]->tex_coord.y * th;
    const double d1x = v[1]->tex_coord.x * tw - t0x, d1y = v[1]->tex_coord.y * th - t0y;
    const double d2x = v[2]->tex_coord.x * tw - t0x, d2y = v[2]->tex_coord.y * th - t0y;
    // The texels a triangle may read: those its own texture coordinates span. Pixels are
    // kept by cut corners and read half a pixel on, so an edge pixel can look a little past
    // the triangle's map; on a page of pictures that is a neighbour's texel (or what an
    // earlier picture left there), which would show round the quad.
    const auto span = [](double a, double b, double c, int size, int& lo, int& hi) {
      constexpr double kSlack = 1e-3;  // texture coordinates are floats: a whole texel stays whole
      lo = static_cast<int>(std::clamp(std::floor(std::min({a, b, c}) + kSlack), 0.0, size - 1.0));
      hi = static_cast<int>(std::clamp(std::ceil(std::max({a, b, c}) - kSlack) - 1.0, 0.0, size - 1.0));
      hi = std::max(hi, lo);
    };
    int loX, hiX, loY, hiY;
    span(t0x, t0x + d1x, t0x + d2x, tw, loX, hiX);
    span(t0y, t0y + d1y, t0y + d2y, th, loY, hiY);
    // Texel per pixel along x and y: texel = origin + jx * x + jy * y.
    const double sxX = e2y / det, sxY = -e2x / det;  // d(s)/dx, d(s)/dy
    const double txX = -e1y / det, txY = e1x / det;  // d(t)/dx, d(t)/dy
    const double jxx = sxX * d1x + txX * d2x, jxy = sxY * d1x + txY * d2x;
    const double jyx = sxX * d1y + txX * d2y, jyy = sxY * d1y + txY * d2y;
    // Lattice position (texel centres on whole numbers) at pixel (px, py): the map read at
    // (px + 1, py + 1), less half a texel and half a texel again.
    const auto latticeX = [&](double qx, double qy) {
      return t0x + jxx * (qx - px0) + jxy * (qy - py0) - 1.0;
    };
    const auto latticeY = [&](double qx, double qy) {
      return t0y + jyx * (qx - px0) + jyy * (qy - py0) - 1.0;
    };

    const SDL_Color tint = v[0]->color;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    // A shared side belongs to one of its two triangles: the one it is a top or left side of.
    const auto owns = [](long long dx, long long dy) { return dy > 0 || (dy == 0 && dx < 0); };
    long long edgeDx[3], edgeDy[3], bias[3];
    for (int k = 0; k < 3; ++k) {
      const int n = (k + 1) % 3;
      edgeDx[k] = x[n] - x[k];
      edgeDy[k] = y[n] - y[k];
      bias[k] = owns(edgeDx[k], edgeDy[k]) ? 0 : -1;
    }
    // Texel positions in 16.16 fixed point, stepped along each row.
    constexpr double kOne = 65536.0;
    const auto fixed = [](double value) { return static_cast<long long>(std::llround(value * kOne)); };
    const long long stepX = fixed(jxx), stepY = fixed(jyx);
    for (long long py = top; py < bottom; ++py) {
      const long long sy = 2 * py + 1;
      // The row's span: each side keeps the pixels on its inner side (e falls by 2 * dy a pixel).
      long long first = 0, last = right - left - 1;
      for (int k = 0; k < 3 && first <= last; ++k) {
        const long long a = edgeDx[k] * (sy - y[k]) - edgeDy[k] * (2 * left + 1 - x[k]) + bias[k];
        const long long b = 2 * edgeDy[k];
        if (b == 0) {
          if (a < 0) last = -1;
        } else if (b > 0) {
          last = std::min(last, a >= 0 ? a / b : -((-a + b - 1) / b));  // floor(a / b)
        } else {
          first = std::max(first, -a > 0 ? (-a + (-b) - 1) / (-b) : -(a / (-b)));  // ceil(-a / -b)
        }
      }
      if (first > last) continue;
      std::uint32_t* row = reinterpret_cast<std::uint32_t*>(rows + (py + viewport.y) * pitch) + viewport.x;
      const double cx = static_cast<double>(left + first) + 1.0, cy = static_cast<double>(py) + 1.0;
      long long gx = fixed(latticeX(cx, cy)), gy = fixed(latticeY(cx, cy));
      for (long long px = left + first; px <= left + last; ++px, gx += stepX, gy += stepY) {
        const long long ix = gx >> 16, iy = gy >> 16;
        const int wx = static_cast<int>((gx >> 8) & 255), wy = static_cast<int>((gy >> 8) & 255);
        int x0, x1, y0, y1;
        if (ix >= loX && ix + 1 <= hiX && iy >= loY && iy + 1 <= hiY) {
          x0 = static_cast<int>(ix);
          x1 = x0 + 1;
          y0 = static_cast<int>(iy);
          y1 = y0 + 1;
        } else {
          x0 = static_cast<int>(std::clamp<long long>(ix, loX, hiX));
          x1 = static_cast<int>(std::clamp<long long>(ix + 1, loX, hiX));
          y0 = static_cast<int>(std::clamp<long long>(iy, loY, hiY));
          y1 = static_cast<int>(std::clamp<long long>(iy + 1, loY, hiY));
        }
        const std::uint32_t* above = texels + static_cast<std::size_t>(y0) * tw;
        const std::uint32_t* below = texels + static_cast<std::size_t>(y1) * tw;
        const std::uint32_t p00 = above[x0], p01 = above[x1], p10 = below[x0], p11 = below[x1];
        // Clear all round (most of a turned picture's box): nothing to add.
        if (blend && (((p00 | p01 | p10 | p11) >> kA) & 255) == 0) continue;
        // Flat colour all round (most of the art): nothing to filter.
        const std::uint32_t texel =
            p00 == p01 && p00 == p10 && p00 == p11 ? p00 : Lerp(Lerp(p00, p01, wx), Lerp(p10, p11, wx), wy);
        std::uint32_t s[4] = {(texel >> kR) & 255, (texel >> kG) & 255, (texel >> kB) & 255,
                              (texel >> kA) & 255};
        if (tinted) {
          s[0] = Times(s[0], tint.r);
          s[1] = Times(s[1], tint.g);
          s[2] = Times(s[2], tint.b);
          s[3] = Times(s[3], tint.a);
        }
        std::uint32_t& out = row[px];
        if (!blend) {
          out = (s[3] << 24) | (s[0] << 16) | (s[1] << 8) | s[2];
          continue;
        }
        if (s[3] == 0) continue;
        if (s[3] == 255) {
          out = 0xFF000000u | (s[0] << 16) | (s[1] << 8) | s[2];
          continue;
        }
        const std::uint32_t dr = (out >> 16) & 255, dg = (out >> 8) & 255, db = out & 255, da = out >> 24;
        const std::uint32_t r = Mix(s[0], dr, s[3]), g = Mix(s[1], dg, s[3]), bl = Mix(s[2], db, s[3]);
        const std::uint32_t al = s[3] + Times(da, 255 - s[3]);
        out = (al << 24) | (r << 16) | (g << 8) | bl;
      }
    }
  }
}

}  // namespace engine
