#pragma once
// A turned or shrunk picture is filtered; whatever lies on its page next to it must never show
// round its quad. Pages start over as a whole and keep the texels of the pictures they held
// before, so the texels beside a picture are anything: here a dark square fills the page's
// corner first, new art makes the pages start over, and a round part is drawn from the same
// corner, turned or shrunk, over the sky. Shared by the off-screen test (our own rasteriser) and
// the window test (GL).

#include "engine/render/canvas.h"
#include "engine/render/render_target.h"
#include "engine/render/rgba_image.h"
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace engine::test {

struct PictureEdgesCase {
  const char* name;
  float degrees;
  float scale;  // drawn at this stretch of the one it was made at
  bool anySize;
};

inline constexpr std::array<PictureEdgesCase, 5> kPictureEdgesCases{{
    {"Turned", 17, 1, false},
    {"TurnedOtherWay", -33, 1, false},
    {"ShrunkFromItsStretch", 0, 0.86f, true},
    {"TurnedAndShrunk", 23, 0.86f, true},
    {"TurnedAndGrown", 40, 1.15f, true},
}};

struct PictureEdgesResult {
  bool read = false;
  unsigned stainPictured = 0;  // the stain's frame: drawn from its picture (1)
  unsigned pictured = 0;       // the part's frame: drawn from its picture (1), not as shapes
  int off = 0;                 // pixels outside the part's circle differing from the sky by more than 4
  int worst = 0, worstX = 0, worstY = 0;
};

// Draws the scene on a canvas of a `side`-pixel square target (pages as large as the target, so
// the stain shares the first one) and measures the part's surroundings.
inline PictureEdgesResult DrawPictureEdges(Canvas& canvas, RenderTarget& target, int side,
                                           const PictureEdgesCase& c) {
  const Color sky(0.53f, 0.78f, 0.91f);
  SpriteLibrary::Register("test.stain", [](Canvas& cv, const SpriteArgs& a) {
    cv.FillRect({-a.half.x, -a.half.y, 2 * a.half.x, 2 * a.half.y},
                Tinted(Color(0.05f, 0.05f, 0.1f), a.tint));
  });
  const auto frame = [&](const char* sprite, float half, const Affine2& place, bool anySize, bool keep) {
    canvas.BeginFrame(sky);
    canvas.SetSpace(Space::Pixels);
    canvas.PushTransform(Affine2::Translate({side * 0.5f, side * 0.5f}) * place);
    canvas.DrawSprite(sprite, {{half, half}, Color::white(), 0}, anySize);
    canvas.PopTransform();
    canvas.EndFrame();
    if (!keep) target.Present();
    return canvas.LastFrameStats().pictured;
  };
  PictureEdgesResult r;
  r.stainPictured =
      frame("test.stain", 120, Affine2::Identity(), false, false);  // upright: the page's corner
  // New art: every picture is forgotten and the pages start over; the part takes the corner.
  SpriteLibrary::Register("test.part", [](Canvas& cv, const SpriteArgs& a) {
    cv.FillCircle({0, 0}, a.half.x * 0.9f, Tinted(Color(0.48f, 0.52f, 0.6f), a.tint));
  });
  const float half = 60;
  if (c.anySize) frame("test.part", half, Affine2::Identity(), false, false);  // made at its own stretch
  const Affine2 place = Affine2::TRS({0.3f, 0.6f}, c.degrees, {c.scale, c.scale});
  r.pictured = frame("test.part", half, place, c.anySize, true);
  RgbaImage out;
  r.read = target.ReadPixels(out) && out.width == side && out.height == side;
  if (!r.read) return r;
  // Outside the circle and its soft edge, to well past the quad's corners: the sky only.
  const Rgba8 at = out.At(2, 2);
  const float radius = half * 0.9f * c.scale;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x + 0.5f - side * 0.5f, y + 0.5f - side * 0.5f);
      if (d < radius + 3.5f || d > half * c.scale * 1.6f) continue;
      const Rgba8 p = out.At(x, y);
      const int diff = std::max({std::abs(p.r - at.r), std::abs(p.g - at.g), std::abs(p.b - at.b)});
      if (diff > 4) ++r.off;
      if (diff > r.worst) {
        r.worst = diff;
        r.worstX = x;
        r.worstY = y;
      }
    }
  }
  return r;
}

}  // namespace engine::test
