// Small effects drawn in a unit box: puffs, sparks, bursts, beams, shots, flames,
// footprints. Most are used as particles or short-lived pictures.

#include "catalogue.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::SpriteArgs;

// Six overlapping balls make the cloud. The shade balls sit 0.04 lower and are slightly larger, so
// a darker rim shows underneath. They are all drawn before the first fill ball; a single loop
// would lay shade over fill already painted by a neighbour.
void Puff(Pen& p, Color fill, Color shade, float alpha) {
  const Vector2 balls[6] = {{-0.45f, -0.2f}, {0.45f, -0.22f}, {0, -0.3f},
                            {-0.22f, 0.2f},  {0.26f, 0.18f},  {0, 0.45f}};
  const float radii[6] = {0.42f, 0.42f, 0.5f, 0.44f, 0.46f, 0.4f};
  for (int i = 0; i < 6; ++i) p.Circle(balls[i] + Vector2{0, -0.04f}, radii[i], Alpha(shade, alpha));
  for (int i = 0; i < 6; ++i)
    p.Circle(balls[i], radii[i] * 0.92f, Alpha(fill, alpha), Alpha(Mix(fill, shade, 0.3f), alpha));
}

void Sparkle(Pen& p, const SpriteArgs& a) {
  // The scale swings between 0.6 and 1.0, so the largest star tip, at 0.98, stays inside the unit
  // box.
  const float s = 0.8f + 0.2f * std::sin(a.time * 10);
  p.Circle({0, 0}, 0.7f * s, Alpha(Color::Hex(0xFFF3B0), 0.5f), Alpha(Color::Hex(0xFFF3B0), 0));
  p.Poly(Star({0, 0}, 4, 0.98f * s, 0.16f * s, 90), Color::Hex(0xFFE45C));
  p.Poly(Star({0, 0}, 4, 0.62f * s, 0.1f * s, 90), Color::white());
}

void Firework(Pen& p) {
  const Color hues[4] = {Color::Hex(0xFF4B6B), Color::Hex(0xFFD23F), Color::Hex(0x4CD9A0),
                         Color::Hex(0x5CA8FF)};
  // Sixteen steps of 22.5 degrees close the circle. Even trails are long and odd ones short, and
  // since hues repeat every four, the long trails are red or green and the short ones yellow or
  // blue.
  for (int i = 0; i < 16; ++i) {
    const float ang = 22.5f * static_cast<float>(i) * kDeg2Rad;
    const Vector2 d{std::cos(ang), std::sin(ang)};
    const float len = i % 2 ? 0.7f : 0.88f;
    const Color c = hues[i % 4];
    engine::StrokeStyle s;
    s.width = 0.02f;
    s.endWidth = 0.1f;
    s.gradient = true;
    // This stroke goes straight to the canvas instead of through a Pen shape, so its colours are
    // passed through p.T by hand. LaserBeam does likewise for its gradients.
    s.color = p.T(Alpha(c, 0.2f));
    s.endColor = p.T(c);
    s.cap = engine::LineCap::Round;
    p.Canvas().StrokeLine(d * 0.22f, d * len, s);
    p.Circle(d * len, 0.07f, Lighten(c, 0.5f));
  }
  p.Circle({0, 0}, 0.16f, Color::white(), Alpha(Color::Hex(0xFFE45C), 0.5f));
}

void Explosion(Pen& p, const SpriteArgs& a) {
  // Thirty radians a second makes a fast shake; the tips move between 0.82 and 0.98.
  const float r = 0.9f + 0.08f * std::sin(a.time * 30);
  p.Outlined(Star({0, 0}, 11, r, 0.62f, 90), Color::Hex(0xFF5A1F), Color::Hex(0x8C1A08), 0.06f);
  // The three stars have 11, 9 and 7 points and different turns, so their tips do not line up and
  // the blast looks ragged.
  p.Poly(Star({0, 0}, 9, 0.68f, 0.42f, 70), Color::Hex(0xFFA726));
  p.Poly(Star({0, 0}, 7, 0.44f, 0.26f, 100), Color::Hex(0xFFEA7A));
  p.Circle({0, 0}, 0.18f, Color::white());
}

void LaserBeam(Pen& p) {
  // Along x: a glow, the red beam and its white core; ends are left open so that
  // stretched beams join the burst at the source.
  engine::Canvas& c = p.Canvas();
  const Color glow = p.T(Alpha(Color::Hex(0xFF2E55), 0.35f)), none = p.T(Alpha(Color::Hex(0xFF2E55), 0));
  // The corner colours run lower left, lower right, upper right, upper left. The glow is strongest
  // on the centre line and fades to nothing at the top here, and at the bottom in the next call.
  c.FillRectGradient({-1, 0, 2, 0.9f}, glow, glow, none, none);
  c.FillRectGradient({-1, -0.9f, 2, 0.9f}, none, none, glow, glow);
  // Three strips of falling height, 0.8, 0.36 and 0.16, are painted over each other. They run the
  // full width from -1 to 1, so stretching along x changes only the length.
  p.Rect({-1, -0.4f, 2, 0.8f}, Color::Hex(0xFF2E55));
  p.Rect({-1, -0.18f, 2, 0.36f}, Color::Hex(0xFFD0DA));
  p.Rect({-1, -0.08f, 2, 0.16f}, Color::white());
}

void LaserBurst(Pen& p, const SpriteArgs& a) {
  const float spin = a.time * 90;
  p.Circle({0, 0}, 0.98f, Alpha(Color::Hex(0xFF2E55), 0.45f), Alpha(Color::Hex(0xFF2E55), 0));
  p.Poly(Star({0, 0}, 8, 0.92f, 0.3f, spin), Color::Hex(0xFF2E55));
  // Half of the 45 degrees between the points of an eight-point star, so the pale tips fall in the
  // gaps of the red star as both turn at 90 degrees a second.
  p.Poly(Star({0, 0}, 8, 0.6f, 0.2f, spin + 22.5f), Color::Hex(0xFF9AAE));
  p.Circle({0, 0}, 0.26f, Color::white());
}

void UfoShot(Pen& p) {
  p.Ellipse({0, 0}, {0.55f, 0.98f}, Alpha(Color::Hex(0x5CFF9A), 0.35f), Alpha(Color::Hex(0x5CFF9A), 0));
  // The body and its pale core are moved up by 0.05 and 0.1, which puts the bright part towards
  // the +y end.
  p.Ellipse({0, 0.05f}, {0.3f, 0.8f}, Color::Hex(0x2EE07A));
  p.Ellipse({0, 0.1f}, {0.16f, 0.6f}, Color::Hex(0xD8FFE6));
}

void Footprint(Pen& p) {
  // A bird's three forward toes and one back toe, pressed into the ground.
  const Color mark = Alpha(Color::Hex(0x5A3A1E), 0.55f);
  // The forward toes point at 58, 90 and 122 degrees. The middle one is longer and ends at y =
  // 0.85.
  for (int i = -1; i <= 1; ++i) {
    const float ang = (90.0f + 32.0f * static_cast<float>(i)) * kDeg2Rad;
    p.Line({0, -0.2f}, Vector2{std::cos(ang), std::sin(ang)} * (i == 0 ? 1.05f : 0.9f) + Vector2{0, -0.2f},
           0.22f, mark);
  }
  p.Line({0, -0.2f}, {0, -0.86f}, 0.2f, mark);
  p.Circle({0, -0.2f}, 0.2f, mark);
}

void Crumb(Pen& p) {
  const Points bit{{-0.8f, -0.3f}, {-0.2f, -0.85f}, {0.7f, -0.55f},
                   {0.85f, 0.3f},  {0.1f, 0.8f},    {-0.6f, 0.45f}};
  p.Outlined(bit, Color::Hex(0xFFD86B), Color::Hex(0x8C5A12), 0.1f);
  p.Circle({-0.2f, 0.2f}, 0.18f, Alpha(Color::white(), 0.6f));
}

}  // namespace

void AddEffects(Catalogue& out) {
  // Wraps a unit-box drawing as a catalogue entry. The shape gives the picture's proportions and
  // is square unless stated. The lambda holds out by reference, which is fine because it is used
  // only during this call, while the stored drawings capture nothing.
  const auto unit = [&out](std::string_view name, std::string_view what, std::string_view size, UnitDraw fn,
                           Vector2 shape = {1, 1}) {
    out.push_back({{name, what, size, shape}, InUnitBox(std::move(fn))});
  };
  unit(kFxFogPuff, "grey-white cloud puff the bird leaves in fog", "1 to 2 world units",
       [](Pen& p, const SpriteArgs&) { Puff(p, Color::Hex(0xF4F7FA), Color::Hex(0xA9B4C2), 0.9f); });
  unit(kFxDustPuff, "small tan dust puff (landings, steps)", "0.5 world units",
       [](Pen& p, const SpriteArgs&) { Puff(p, Color::Hex(0xE9D6B8), Color::Hex(0xB09070), 0.8f); });
  unit(kFxSparkle, "four-point twinkle with a soft glow", "0.2 to 0.5 world units",
       [](Pen& p, const SpriteArgs& a) { Sparkle(p, a); });
  unit(kFxFirework, "firework burst: sixteen coloured trails", "2 to 4 world units",
       [](Pen& p, const SpriteArgs&) { Firework(p); });
  unit(kFxExplosion, "cartoon blast: orange star, yellow heart", "2 x seed size to fruit size",
       [](Pen& p, const SpriteArgs& a) { Explosion(p, a); });
  // The drawing fills a square unit box, and the 1 x 0.15 shape flattens it into a beam, so
  // heights in LaserBeam are fractions of the beam's half thickness.
  unit(kFxLaserBeam, "red beam with white core along x (stretch to length)", "length x 0.3 world units",
       [](Pen& p, const SpriteArgs&) { LaserBeam(p); }, {1, 0.15f});
  unit(kFxLaserBurst, "red star burst where a beam starts or hits", "1 world unit",
       [](Pen& p, const SpriteArgs& a) { LaserBurst(p, a); });
  unit(kFxUfoShot, "green energy bolt, long along y", "0.2 x 0.5 world units",
       [](Pen& p, const SpriteArgs&) { UfoShot(p); }, {0.5f, 1});
  unit(kFxFlame, "flickering flame (fire trail, scene flames)", "0.5 to 1 world unit",
       [](Pen& p, const SpriteArgs& a) { DrawFlame(p, a.time); });
  unit(kFxStep, "bird footprint in the ground, toes up", "0.3 world units",
       [](Pen& p, const SpriteArgs&) { Footprint(p); });
  unit(kFxCrumb, "seed crumb for eat bursts", "0.1 world units", [](Pen& p, const SpriteArgs&) { Crumb(p); });
  // White fades to clear just inside the box edge, so no hard border shows.
  unit(kFxGlow, "soft white glow (tint it)", "any", [](Pen& p, const SpriteArgs&) {
    p.Circle({0, 0}, 0.98f, Color::white(), Alpha(Color::white(), 0));
  });
}

}  // namespace art
