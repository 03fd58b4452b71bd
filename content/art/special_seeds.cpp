// Special seeds. Each has its own silhouette, not only its own colour: a hazard plate
// and a bomb, a gem, a flower, a saucer, a hexagon crystal, a flame, a ringed sprout.

#include "catalogue.h"
#include "seed_forms.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::SpriteArgs;

const Color kInk = Color::Hex(0x1B1020);

void DetonatorPlate(Pen& p) {
  // An octagon plate ringed with hazard stripes; the bomb sits on it.
  const Points plate = Star({0, 0}, 4, 0.95f, 0.95f, 22.5f);
  // A four-pointed star with equal inner and outer radii has eight even corners; the 22.5 degree
  // turn puts flat sides at the top, the bottom, the left and the right.
  p.Outlined(plate, Color::Hex(0xFFC21F), kInk, 0.07f);
  for (int i = 0; i < 8; ++i) {
    const float a = 45.0f * static_cast<float>(i);
    // Eight stripes of 18 degrees, one every 45, leave 27 degrees of yellow between them. Their
    // inner radius 0.66 matches the dark disc drawn next, so they join it.
    p.Ring({0, 0}, 0.66f, 0.86f, kInk, a, 18);
  }
  p.Circle({0, 0}, 0.66f, kInk);
  p.Circle({0, 0}, 0.6f, Color::Hex(0xF04A2E), Color::Hex(0xB3201A));
  p.Shine({0, 0}, 0.6f, 0.6f);
}

void Bomb(Pen& p, const SpriteArgs& a) {
  p.Path(Points{{0.22f, 0.48f}, {0.34f, 0.7f}, {0.55f, 0.74f}}, 0.09f, Color::Hex(0xA07A44));
  // Stays between 0.7 and 1, so the larger spark's tips shrink from 0.26 to 0.182 at most and stay
  // outside its inner radius of 0.1.
  const float flicker = 0.85f + 0.15f * std::sin(a.time * 22);
  p.Poly(Star({0.62f, 0.74f}, 7, 0.26f * flicker, 0.1f, 8), Color::Hex(0xFF8A1F));
  p.Poly(Star({0.62f, 0.74f}, 5, 0.14f * flicker, 0.06f, 30), Color::Hex(0xFFE46B));
  p.Rect({-0.02f, 0.34f, 0.32f, 0.2f}, Color::Hex(0x5A5F6B));
  p.Ball({-0.1f, -0.16f}, 0.7f, Color::Hex(0x3D4350), kInk, 0.07f);
}

void Laser(Pen& p, const SpriteArgs& a) {
  // A tall six-sided gem with a glowing eye.
  const Points gem{{0, 0.96f},  {0.56f, 0.42f},   {0.56f, -0.42f},
                   {0, -0.96f}, {-0.56f, -0.42f}, {-0.56f, 0.42f}};
  p.Outlined(gem, Color::Hex(0xE3244A), Color::Hex(0x5C0A1E), 0.07f);
  const Points left{{0, 0.96f}, {-0.56f, 0.42f}, {-0.56f, -0.42f}, {0, -0.96f}, {0, 0}};
  p.Poly(left, Color::Hex(0xFF5C7A));
  const Points top{{0, 0.96f}, {0.56f, 0.42f}, {0, 0.2f}, {-0.56f, 0.42f}};
  p.Poly(top, Alpha(Color::Hex(0xFFC0CC), 0.8f));
  // Varies from 0.8 to 1, so the glow's radius moves between 0.24 and 0.3 and the white core of
  // 0.12 stays inside it.
  const float pulse = 0.9f + 0.1f * std::sin(a.time * 8);
  p.Circle({0, 0}, 0.3f * pulse, Alpha(Color::Hex(0xFFE0E6), 0.9f), Alpha(Color::Hex(0xFF3355), 0.2f));
  p.Circle({0, 0}, 0.12f, Color::white());
  // Stroked a second time because the facets cover part of the first outline.
  p.Path(gem, 0.07f, Color::Hex(0x5C0A1E), true);
}

void ColorFlower(Pen& p, const SpriteArgs& a) {
  const Color petals[6] = {Color::Hex(0xFF4B4B), Color::Hex(0xFFA629), Color::Hex(0xFFE03A),
                           Color::Hex(0x4CD964), Color::Hex(0x3FA9F5), Color::Hex(0xA66BFF)};
  // In degrees: 40 per unit of time, a full turn in 9.
  const float spin = a.time * 40;
  // Petals set apart leave deep notches between them, so the flower's outline is its own even
  // beside a round seed.
  for (int i = 0; i < 6; ++i) {
    const float ang = (spin + 60.0f * static_cast<float>(i)) * kDeg2Rad;
    const Vector2 c{std::cos(ang) * 0.6f, std::sin(ang) * 0.6f};
    p.Circle(c, 0.37f, kInk);
    p.Circle(c, 0.31f, Lighten(petals[i], 0.35f), petals[i]);
  }
  p.Circle({0, 0}, 0.36f, kInk);
  p.Circle({0, 0}, 0.3f, Color::white(), Color::Hex(0xEDE3FF));
  p.Shine({0, 0}, 0.3f);
}

void Ufo(Pen& p, const SpriteArgs& a) {
  // Drawn to fill its box top to bottom (a tall dome over a deep saucer with a glowing
  // beam foot), so on the fruit it is as large as a seed and not a flat sliver.
  p.Poly(Points{{-0.34f, -0.42f}, {0.34f, -0.42f}, {0.56f, -0.96f}, {-0.56f, -0.96f}},
         Alpha(Color::Hex(0x9CFF8A), 0.55f));
  p.Ellipse({0, 0.3f}, {0.56f, 0.62f}, Color::Hex(0x17324A));
  p.Ellipse({0, 0.3f}, {0.49f, 0.55f}, Alpha(Color::Hex(0xC9F3FF), 0.95f),
            Alpha(Color::Hex(0x5CC8F0), 0.95f));
  // The pilot goes over the glass, and the saucer drawn next hides the pilot's lower edge and the
  // foot of the dome.
  p.Circle({0, 0.32f}, 0.22f, Color::Hex(0x7BE07B));
  p.Circle({-0.08f, 0.38f}, 0.06f, kInk);
  p.Circle({0.1f, 0.38f}, 0.06f, kInk);
  p.Ellipse({0, -0.2f}, {0.98f, 0.42f}, Color::Hex(0x17324A));
  p.Ellipse({0, -0.15f}, {0.91f, 0.34f}, Color::Hex(0xD8E1EC), Color::Hex(0x8A9BB0));
  p.Ellipse({0, -0.38f}, {0.56f, 0.14f}, Color::Hex(0x5C6B80));
  for (int i = 0; i < 5; ++i) {
    const float x = -0.64f + 0.32f * static_cast<float>(i);
    // Adding i makes neighbours alternate, and the whole row flips six times per unit of time: at
    // 0.5 the integer is 3, so lamps 1 and 3 are lit.
    const bool lit = (static_cast<int>(a.time * 6) + i) % 2 == 0;
    p.Circle({x, -0.17f}, 0.09f, lit ? Color::Hex(0xFFE45C) : Color::Hex(0xFF7A5C));
  }
  p.Ellipse({-0.16f, 0.58f}, {0.14f, 0.08f}, Alpha(Color::white(), 0.8f), 20);
}

void Freeze(Pen& p) {
  // A hexagon of ice with the snowflake's arms reaching out past its edges.
  const Color arm = Color::Hex(0x1F7DBF), line = Color::Hex(0x1F5C8C);
  // Outer arms go first so that the hexagon, with corners at 0.7, hides their inner ends at 0.5;
  // they show from there to 0.9. The second loop draws the inner arms on top of the ice at the
  // same angles.
  for (int i = 0; i < 6; ++i) {
    const float ang = (90.0f + 60.0f * static_cast<float>(i)) * kDeg2Rad;
    const Vector2 d{std::cos(ang), std::sin(ang)};
    p.Line(d * 0.5f, d * 0.9f, 0.2f, line);
    p.Line(d * 0.5f, d * 0.9f, 0.1f, Color::Hex(0xBDEBFF));
  }
  const Points hex = Star({0, 0}, 3, 0.7f, 0.7f, 90);
  p.Outlined(hex, Color::Hex(0xBDEBFF), line, 0.07f);
  p.Fan({-0.15f, 0.2f}, Placed(hex, {0, 0}, 0, {0.9f, 0.9f}), Color::Hex(0xF2FBFF), Color::Hex(0x7CCBF2));
  for (int i = 0; i < 6; ++i) {
    const float ang = (90.0f + 60.0f * static_cast<float>(i)) * kDeg2Rad;
    const Vector2 d{std::cos(ang), std::sin(ang)}, n{-d.y, d.x};
    p.Line(d * 0.06f, d * 0.5f, 0.09f, arm);
    p.Line(d * 0.3f, d * 0.3f + (d + n) * 0.12f, 0.06f, arm);
    p.Line(d * 0.3f, d * 0.3f + (d - n) * 0.12f, 0.06f, arm);
  }
  p.Circle({0, 0}, 0.1f, Color::white());
  p.Poly(Points{{-0.4f, 0.2f}, {-0.24f, 0.45f}, {-0.17f, 0.4f}, {-0.34f, 0.14f}},
         Alpha(Color::white(), 0.75f));
}

// Traces a drop with its point up, as Teardrop does, with two differences: flicker shifts small
// sine waves along the edge, and the added 0.2 makes the right side fuller than the left. At t =
// pi / 2 the last factor is 0.83, at 3 pi / 2 it is 0.55. Scale works about the origin, so a
// smaller flame needs an offset to sit low.
Points FlameOutline(float flicker, float scale) {
  Points pts;
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    const float t = 2 * engine::kPi * static_cast<float>(i) / n;
    const float x = std::sin(t) * (0.62f + 0.05f * std::sin(3 * t + flicker)) * std::sin(t * 0.5f + 0.2f);
    const float y = -std::cos(t) * 0.92f + 0.04f * std::sin(t * 2 + flicker);
    pts.push_back(Vector2{x * 1.3f, -y - 0.02f} * scale);
  }
  return pts;
}

}  // namespace

// Shared with the flame effect: a cartoon flame in three layers.
void DrawFlame(Pen& p, float time) {
  // Phase offsets of 1.3 and 2.1 keep the layers from wobbling in step. The downward shifts bring
  // their bases to roughly -0.94, -0.86 and -0.78, so the smaller layers nest near the foot.
  const float f = time * 9;
  const Points outer = FlameOutline(f, 1.0f);
  p.Outlined(outer, Color::Hex(0xFF4A1C), Color::Hex(0x8C1A08), 0.06f);
  const Points mid = Placed(FlameOutline(f + 1.3f, 0.7f), {0, -0.2f});
  p.Poly(mid, Color::Hex(0xFF9A1F));
  const Points core = Placed(FlameOutline(f + 2.1f, 0.4f), {0, -0.4f});
  p.Poly(core, Color::Hex(0xFFEA7A));
}

void AddSpecialSeeds(Catalogue& out) {
  const auto unit = [&out](std::string_view name, std::string_view what, UnitDraw fn) {
    out.push_back({{name, what, "seed size", {1, 1}}, InUnitBox(std::move(fn))});
  };
  unit(kSeedDetonator, "bomb seed base: octagon plate with hazard stripes",
       [](Pen& p, const SpriteArgs&) { DetonatorPlate(p); });
  unit(kSeedBomb, "bomb seed top: black bomb with a lit fuse (over the plate)",
       [](Pen& p, const SpriteArgs& a) { Bomb(p, a); });
  unit(kSeedBombArmed, "bomb seed in one picture: the black bomb on its hazard plate",
       [](Pen& p, const SpriteArgs& a) {
         DetonatorPlate(p);
         Bomb(p, a);
       });
  unit(kSeedLaser, "laser seed: tall red gem with a glowing eye",
       [](Pen& p, const SpriteArgs& a) { Laser(p, a); });
  unit(kSeedColor, "colour seed: six rainbow petals round a white heart",
       [](Pen& p, const SpriteArgs& a) { ColorFlower(p, a); });
  unit(kSeedUfo, "UFO seed: tall-domed flying saucer with a green pilot and a beam",
       [](Pen& p, const SpriteArgs& a) { Ufo(p, a); });
  unit(kSeedFreeze, "freeze seed: hexagon ice crystal with a snowflake",
       [](Pen& p, const SpriteArgs&) { Freeze(p); });
  unit(kSeedFire, "fire seed: three-layer flame", [](Pen& p, const SpriteArgs& a) { DrawFlame(p, a.time); });
  unit(kSeedRespawn, "respawn seed: green seed with a sprout inside a regrowth arrow ring",
       [](Pen& p, const SpriteArgs&) {
         // The arc leaves a gap of 60 degrees, from 50 to 110, where the arrowhead goes. The green
         // arc starts 2 degrees later and ends 2 earlier, so dark shows at its ends; butt caps
         // keep the ends at those angles.
         p.Arc({0, 0}, 0.84f, 110, 300, 0.2f, kInk, engine::LineCap::Butt);
         p.Arc({0, 0}, 0.84f, 112, 296, 0.12f, Color::Hex(0x7BE36A), engine::LineCap::Butt);
         p.Outlined(Points{{0.02f, 0.66f}, {0.5f, 0.98f}, {0.46f, 0.5f}}, Color::Hex(0x7BE36A), kInk, 0.05f);
         // Shrinks the shared good seed to a radius of about 0.8 * 0.62 = 0.5, clear of the ring's
         // inner edge at 0.74. The pop returns the leaf to unit coordinates.
         p.Push(engine::Affine2::TRS({0, -0.05f}, 0, {0.62f, 0.62f}));
         DrawGoodSeed(p, SeedForm::Ball, Color::Hex(0x8EDC5A));
         p.Pop();
         DrawLeaf(p, {0, 0.05f}, 0.42f, 0.24f, 60, Color::Hex(0x4DB33A), Color::Hex(0x1F5C18));
       });
}

}  // namespace art
