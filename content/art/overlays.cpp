// Full-screen overlays drawn in the real box: fog, frost, the UFO's starry sky and the
// colour switch's rainbow burst. Corners and borders keep their size on any aspect.

#include "catalogue.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::SpriteArgs;

// One flat veil of alpha 0.35 dims the whole box, then 26 soft puffs fade from their own alpha at
// the centre to 0 at the rim, so no puff shows a hard edge. Time enters only through the sideways
// drift; height, radius and alpha depend on the index alone.
void FogOverlay(Pen& p, Vector2 h, const SpriteArgs& a) {
  const float u = std::min(h.x, h.y);
  const Color mist = Color::Hex(0xEEF2F7);
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Alpha(mist, 0.35f));
  // Bands of cloud drifting slowly; the middle stays thinner so the fruit shows.
  for (int i = 0; i < 26; ++i) {
    // Five rows in turn: i % 5 gives 0, 0.25, 0.5, 0.75 and 1, which puts the row centres at 0.95,
    // 0.475, 0, -0.475 and -0.95 of h.y before the small scatter.
    const float band = static_cast<float>(i % 5) / 4.0f;  // 0 top ... 1 bottom
    const float y = h.y * (0.95f - 1.9f * band) + (Scatter(i) - 0.5f) * 0.2f * h.y;
    // fmod keeps the sum below 2 and the -1 centres it, so a puff that leaves on the right comes
    // back on the left. At 0.03 per unit of time a full pass takes about 67 units. The factor 1.2
    // below puts the jump at 1.2 h.x, with the puff's centre outside the box.
    const float drift = std::fmod(Scatter(i + 50) * 2 + a.time * 0.03f, 2.0f) - 1;
    const float x = drift * h.x * 1.2f;
    const float r = u * (0.35f + 0.3f * Scatter(i + 99));
    // Of the five rows only band = 0.5 falls between the limits, so just the middle one gets the
    // weaker 0.25.
    const float alpha = band > 0.3f && band < 0.7f ? 0.25f : 0.5f;
    p.Circle({x, y}, r, Alpha(mist, alpha), Alpha(mist, 0));
  }
}

void Frost(Pen& p, Vector2 h) {
  const float u = std::min(h.x, h.y);
  const Color ice = Color::Hex(0xCFEFFF), deep = Color::Hex(0x6EC3F0);
  engine::Canvas& c = p.Canvas();
  const float edge = u * 0.35f;
  // The gradients below go straight to the canvas and bypass Pen's own tinting, so both colours
  // are tinted here by hand.
  const Color on = p.T(Alpha(ice, 0.75f)), off = p.T(Alpha(ice, 0));
  // The four colours run bottom left, bottom right, top right, top left. Each strip has to put
  // `on` at its two outer corners; swapped pairs would make the ice fade the wrong way.
  c.FillRectGradient({-h.x, h.y - edge, 2 * h.x, edge}, off, off, on, on);
  c.FillRectGradient({-h.x, -h.y, 2 * h.x, edge}, on, on, off, off);
  c.FillRectGradient({-h.x, -h.y, edge, 2 * h.y}, on, off, off, on);
  c.FillRectGradient({h.x - edge, -h.y, edge, 2 * h.y}, off, on, on, off);
  // Ice crystals growing in from the corners.
  const Vector2 corners[4] = {{-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
  for (int k = 0; k < 4; ++k) {
    const Vector2 o = corners[k];
    const float base = 45.0f + 90.0f * static_cast<float>(k);
    const float inward = base + 180;
    for (int i = 0; i < 5; ++i) {
      const float ang = (inward + (static_cast<float>(i) - 2) * 16) * kDeg2Rad;
      const Vector2 d{std::cos(ang), std::sin(ang)};
      // The stride of 7 is wider than the five crystals of a corner, so no two crystals share a
      // seed: corner 0 uses 0 to 4, corner 1 uses 7 to 11.
      const float len = u * (0.3f + 0.25f * Scatter(k * 7 + i));
      const Vector2 tip = o + d * len;
      // The direction turned by 90 degrees, still of length 1, so the crystal's base is 0.1 u wide
      // at any angle.
      const Vector2 n{-d.y, d.x};
      p.Poly(Points{o + n * (u * 0.05f), tip, o - n * (u * 0.05f)}, Alpha(Color::white(), 0.7f));
      p.Line(o + d * (len * 0.5f), o + d * (len * 0.5f) + (d + n) * (len * 0.2f), u * 0.012f,
             Alpha(deep, 0.7f));
      p.Line(o + d * (len * 0.5f), o + d * (len * 0.5f) + (d - n) * (len * 0.2f), u * 0.012f,
             Alpha(deep, 0.7f));
    }
  }
  for (int i = 0; i < 14; ++i) {
    const float x = (Scatter(i + 300) * 2 - 1) * h.x, y = (Scatter(i + 400) * 2 - 1) * h.y;
    // 0 at the centre and 1 on the border, whichever axis is nearer to its edge. A flake at 0.2
    // h.x and 0.8 h.y scores 0.8 and stays, one at half of both is dropped, so fewer than 14 may
    // be drawn.
    const float edgeness = std::max(std::fabs(x) / h.x, std::fabs(y) / h.y);
    if (edgeness < 0.7f) continue;
    p.Poly(Star({x, y}, 6, u * 0.05f, u * 0.015f, 90), Alpha(Color::white(), 0.8f));
  }
}

void Space(Pen& p, Vector2 h, const SpriteArgs& a) {
  const float u = std::min(h.x, h.y);
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Color::Hex(0x2A1B5C), Color::Hex(0x0B0E2A));
  p.Circle({-h.x * 0.3f, h.y * 0.2f}, u * 0.9f, Alpha(Color::Hex(0x7A3FBF), 0.35f),
           Alpha(Color::Hex(0x7A3FBF), 0));
  p.Circle({h.x * 0.5f, -h.y * 0.4f}, u * 0.7f, Alpha(Color::Hex(0x2F7FBF), 0.3f),
           Alpha(Color::Hex(0x2F7FBF), 0));
  for (int i = 0; i < 90; ++i) {
    const Vector2 s{(Scatter(i) * 2 - 1) * h.x, (Scatter(i + 1000) * 2 - 1) * h.y};
    // Swings between 0.2 and 1, so a star never goes out fully. Adding i as the phase keeps the
    // stars from blinking together.
    const float twinkle = 0.6f + 0.4f * std::sin(a.time * 3 + static_cast<float>(i));
    const float r = u * (0.006f + 0.012f * Scatter(i + 2000));
    p.Circle(s, r * 1.0f, Alpha(Color::Hex(0xFFF7D6), twinkle));
    if (i % 9 == 0) p.Poly(Star(s, 4, r * 4, r * 0.8f, 90), Alpha(Color::white(), twinkle));
  }
  const Vector2 planet{h.x * 0.55f, h.y * 0.6f};
  p.Circle(planet, u * 0.16f, Color::Hex(0xFFB36B), Color::Hex(0xD9603A));
  // Squashing the y axis to 0.3 turns the round ring into a tilted ellipse. The sweep from 180 to
  // 360 degrees draws its lower half only, which crosses the planet's face and so looks like the
  // near side.
  p.Push(engine::Affine2::TRS(planet, -18, {1, 0.3f}));
  p.Ring({0, 0}, u * 0.22f, u * 0.26f, Alpha(Color::Hex(0xFFE0B0), 0.9f), 180, 180);
  p.Pop();
  p.Pie(planet, u * 0.16f, 20, 140, Alpha(Color::white(), 0.15f));
}

void ColorSwitch(Pen& p, Vector2 h, const SpriteArgs& a) {
  const Color hues[6] = {Color::Hex(0xFF4B4B), Color::Hex(0xFFA629), Color::Hex(0xFFE03A),
                         Color::Hex(0x4CD964), Color::Hex(0x3FA9F5), Color::Hex(0xA66BFF)};
  // A square box has its corners at 1.42 times its half side, the worst case for the longer side,
  // so 1.5 lets the rays fill the corners at any aspect. The overshoot is what the clip below cuts
  // off.
  const float r = std::max(h.x, h.y) * 1.5f;
  p.Canvas().PushClipRect({-h.x, -h.y, 2 * h.x, 2 * h.y});
  const float spin = a.time * 20;
  // 24 wedges of 15 degrees close the circle, and the six hues repeat four times, so there is no
  // seam where the last wedge meets the first.
  for (int i = 0; i < 24; ++i)
    p.Pie({0, 0}, r, spin + 15.0f * static_cast<float>(i), 15, Alpha(hues[i % 6], 0.45f));
  const float u = std::min(h.x, h.y);
  // Each ring starts where the one before ended: ring 0 covers 0.30 to 0.38 u, ring 1 covers 0.38
  // to 0.46 u. The white disc drawn next fills the hole of 0.3 u.
  for (int i = 0; i < 6; ++i)
    p.Ring({0, 0}, u * (0.3f + 0.08f * i), u * (0.38f + 0.08f * i), Alpha(hues[i], 0.8f));
  p.Circle({0, 0}, u * 0.3f, Alpha(Color::white(), 0.9f), Alpha(Color::white(), 0.2f));
  p.Canvas().PopClipRect();
}

}  // namespace

void AddOverlays(Catalogue& out) {
  constexpr Vector2 kPortrait{0.5625f, 1};
  out.push_back(
      {{kFxFog, "fog overlay: drifting cloud bands, thinner in the middle", "full screen", kPortrait},
       InScreenBox([](Pen& p, Vector2 h, const SpriteArgs& a) { FogOverlay(p, h, a); })});
  out.push_back(
      {{kFxFrost, "frost overlay: icy edges and corner crystals, clear middle", "full screen", kPortrait},
       InScreenBox([](Pen& p, Vector2 h, const SpriteArgs&) { Frost(p, h); })});
  out.push_back({{kFxSpace, "starry sky with nebulae and a ringed planet (UFO)", "full screen", kPortrait},
                 InScreenBox([](Pen& p, Vector2 h, const SpriteArgs& a) { Space(p, h, a); })});
  // Registered as square, unlike the portrait entries above, because it is also shown at fruit
  // size; every length in it comes from h, so both uses work.
  out.push_back(
      {{kFxColorSwitch, "rainbow burst: turning rays and rings", "full screen or fruit size", {1, 1}},
       InScreenBox([](Pen& p, Vector2 h, const SpriteArgs& a) { ColorSwitch(p, h, a); })});
}

}  // namespace art
