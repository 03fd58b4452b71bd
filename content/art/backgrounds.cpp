// Level backgrounds, one per fruit kind plus the fog one. Drawn in the real box so
// a 9:16 to 9:20 portrait screen keeps round shapes round; calm in the middle, where
// the fruit turns, with the kind's motif scattered round it.

#include "catalogue.h"
#include "fruit_looks.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using engine::SpriteArgs;

// Paints each level background back to front and registers the painters in the catalogue.
// AddBackgrounds stores one closure per fruit kind, which looks up that kind's colours and motif
// when it runs and hands them to Background, and adds FogBackground last. Both painters work in a
// box centred on the origin with half-size h and take round sizes from its shorter half-side.
// Positions come from Scatter on fixed indices, with no state kept between draws.
enum class Motif { Dots, Leaves, Drops, Diamonds, Flowers, Triangles, Rings };

// Indexed by fruit kind, in step with kBackgrounds and LookOf. A missing entry would still compile
// and become Dots, the zero value.
constexpr Motif kMotifs[kFruitKinds] = {Motif::Dots,    Motif::Rings,   Motif::Drops,  Motif::Diamonds,
                                        Motif::Flowers, Motif::Dots,    Motif::Rings,  Motif::Drops,
                                        Motif::Leaves,  Motif::Flowers, Motif::Leaves, Motif::Triangles,
                                        Motif::Leaves};

void DrawMotif(Pen& p, Motif m, Vector2 at, float size, float turn, Color c) {
  switch (m) {
    case Motif::Dots:
      p.Circle(at, size * 0.5f, c);
      break;
    case Motif::Rings:
      p.Ring(at, size * 0.3f, size * 0.5f, c);
      break;
    case Motif::Drops:
      p.Poly(Placed(Teardrop({0, 0}, size * 0.35f, size * 0.55f, true, 24), at, turn), c);
      break;
    case Motif::Diamonds:
      p.Poly(Placed(Star({0, 0}, 2, size * 0.6f, size * 0.3f, 90), at, turn), c);
      break;
    case Motif::Leaves:
      p.Poly(Leaf(at, size, size * 0.5f, turn, 20), c);
      break;
    case Motif::Flowers:
      for (int i = 0; i < 5; ++i) {
        const float a = (turn + 72.0f * static_cast<float>(i)) * engine::kDeg2Rad;
        p.Circle(at + Vector2{std::cos(a), std::sin(a)} * (size * 0.3f), size * 0.24f, c);
      }
      p.Circle(at, size * 0.16f, Lighten(c, 0.5f));
      break;
    case Motif::Triangles:
      // An inner radius of exactly half the outer one makes the three sides straight, since cos
      // 60° is 0.5.
      p.Poly(Placed(Star({0, 0}, 3, size * 0.5f, size * 0.25f, 90), at, turn), c);
      break;
  }
}

void Background(Pen& p, Vector2 h, Color top, Color bottom, Color motifColor, Motif motif, int seed) {
  const float u = std::min(h.x, h.y);
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, bottom, top);
  // The light the fruit stands in.
  p.Circle({0, h.y * 0.05f}, u * 1.3f, Alpha(Lighten(top, 0.6f), 0.85f), Alpha(Lighten(top, 0.6f), 0));
  // Scattered motifs, kept out of the middle circle.
  for (int i = 0; i < 60; ++i) {
    const Vector2 at{(Scatter(seed * 131 + i) * 2 - 1) * h.x * 1.05f,
                     (Scatter(seed * 131 + i + 500) * 2 - 1) * h.y * 1.02f};
    // Distance from the light's centre, scaled so the cleared area is an ellipse: 0.95 h.x to each
    // side but only 0.95 / 1.6 = 0.59 h.y up and down. It tests the motif's centre, so edges may
    // reach in, and skipped motifs are not replaced.
    const float d = Vector2{at.x / h.x, (at.y - h.y * 0.05f) / h.y * 1.6f}.Length();
    if (d < 0.95f) continue;
    const float size = u * (0.1f + 0.12f * Scatter(seed * 131 + i + 900));
    // Turn and opacity depend on i alone, so motif i has the same ones in every background;
    // position and size also follow the seed.
    DrawMotif(p, motif, at, size, 360 * Scatter(i + 77), Alpha(motifColor, 0.4f + 0.3f * Scatter(i + 33)));
  }
  // Two rows of soft hills along the bottom ground the scene.
  for (int row = 0; row < 2; ++row) {
    const Color hill = row == 0 ? Alpha(Mix(bottom, motifColor, 0.5f), 0.8f) : Shade(bottom, 0.88f);
    for (int i = 0; i < 4; ++i) {
      const float x = -h.x + 2 * h.x * (static_cast<float>(i) + 0.25f * row) / 3.0f;
      const float r = u * (0.6f + 0.25f * Scatter(seed * 7 + i + row * 10));
      // Centres lie below the bottom edge, so only caps show: 0.45 r in the back row and 0.3 r in
      // the front one, which leaves the back row visible above it.
      p.Circle({x, -h.y - r * (0.55f + 0.15f * row)}, r, hill);
    }
  }
  // Vignette: edges a little darker.
  engine::Canvas& c = p.Canvas();
  // Both ends share one hue and differ only in alpha, so the strips fade without a colour shift.
  const Color dark = p.T(Alpha(Shade(bottom, 0.4f), 0.35f)), none = p.T(Alpha(Shade(bottom, 0.4f), 0));
  const float e = u * 0.25f;
  c.FillRectGradient({-h.x, -h.y, e, 2 * h.y}, dark, none, none, dark);
  c.FillRectGradient({h.x - e, -h.y, e, 2 * h.y}, none, dark, dark, none);
  // The corner colours run bottom left, bottom right, top right, top left. This strip overlaps the
  // side ones, so the top corners come out darkest.
  c.FillRectGradient({-h.x, h.y - e, 2 * h.x, e}, none, none, dark, dark);
}

void FogBackground(Pen& p, Vector2 h) {
  const float u = std::min(h.x, h.y);
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Color::Hex(0x8E9AAE), Color::Hex(0xC9D2DE));
  for (int i = 0; i < 30; ++i) {
    const Vector2 at{(Scatter(i + 7000) * 2 - 1) * h.x * 1.1f, (Scatter(i + 7100) * 2 - 1) * h.y};
    p.Circle(at, u * (0.3f + 0.3f * Scatter(i + 7200)), Alpha(Color::Hex(0xEEF2F7), 0.35f),
             Alpha(Color::Hex(0xEEF2F7), 0));
  }
  p.Circle({0, h.y * 0.05f}, u * 1.1f, Alpha(Color::Hex(0xF4F7FA), 0.5f), Alpha(Color::Hex(0xF4F7FA), 0));
}

}  // namespace

void AddBackgrounds(Catalogue& out) {
  constexpr Vector2 kPortrait{0.5625f, 1};
  for (std::size_t i = 0; i < kFruitKinds; ++i) {
    out.push_back({{kBackgrounds[i], "level background in this fruit's colours with its motif", "full screen",
                    kPortrait},
                   InScreenBox([i](Pen& p, Vector2 h, const SpriteArgs&) {
                     // The index is captured by value because the closure outlives the loop
                     // variable.
                     const FruitLook& k = LookOf(i);
                     Background(p, h, k.skyTop, k.skyBottom, k.motif, kMotifs[i], static_cast<int>(i) + 1);
                   })});
  }
  out.push_back({{kBackgroundFog, "fog level background: grey-blue mist", "full screen", kPortrait},
                 InScreenBox([](Pen& p, Vector2 h, const SpriteArgs&) { FogBackground(p, h); })});
}

}  // namespace art
