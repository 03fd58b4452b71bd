// Interface pictures of the level and menus: the worm coin, stars and the star
// clock, power-up bars, the tap hint, the revive badge, locks and level buttons.

#include "catalogue.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::SpriteArgs;

// Draws each interface picture from plain shapes, laid on a Pen from back to front, so the order
// of the calls is the layering. Most functions work in a square of about -1 to 1 with y pointing
// up, while the two bar functions get half extents in h and derive their insets from them. AddHud
// is the entry point: it appends one catalogue entry per picture, each holding a lambda that calls
// the drawing functions. Nothing is remembered between draws, and the moving pictures take their
// phase from a.time alone.
const Color kInk = Color::Hex(0x1B1020);
const Color kGold = Color::Hex(0xFFC629);
const Color kGoldDark = Color::Hex(0xB86E00);

void Coin(Pen& p) {
  // Sits 0.06 lower than the coin with the same radius, so only a thin shadow shows, and its
  // lowest point lands exactly on -1.
  p.Circle({0, -0.06f}, 0.94f, Alpha(kInk, 0.25f));
  p.Circle({0, 0}, 0.94f, kGoldDark);
  // The light hub is off centre, up and to the left, which makes the face look lit from there.
  p.Fan({-0.25f, 0.3f}, Ellipse({0, 0}, {0.84f, 0.84f}, 48), Color::Hex(0xFFF0A0), kGold);
  p.Ring({0, 0}, 0.64f, 0.7f, Alpha(kGoldDark, 0.6f));
  // An inchworm arching over the face, head up on the right.
  p.Arc({-0.06f, -0.22f}, 0.32f, 0, 180, 0.3f, Color::Hex(0xB8446A));
  // Repeats the arc with a narrower stroke: 0.3 under 0.21 leaves a dark rim of 0.045 on either
  // side.
  p.Arc({-0.06f, -0.22f}, 0.32f, 0, 180, 0.21f, Color::Hex(0xFF8FB0));
  for (int i = 1; i < 4; ++i) {
    // Gives 45, 90 and 135 degrees. The creases run from radius 0.2 to 0.44, inside the body's
    // band of 0.17 to 0.47, so they don't break its outline.
    const float a = 45.0f * static_cast<float>(i) * kDeg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    p.Line(Vector2{-0.06f, -0.22f} + d * 0.2f, Vector2{-0.06f, -0.22f} + d * 0.44f, 0.03f,
           Color::Hex(0xB8446A));
  }
  p.Circle({0.3f, -0.12f}, 0.2f, Color::Hex(0xB8446A));
  p.Circle({0.3f, -0.12f}, 0.16f, Color::Hex(0xFF9FBC));
  p.Circle({0.35f, -0.07f}, 0.055f, Color::white());
  p.Circle({0.365f, -0.075f}, 0.03f, kInk);
  p.Ellipse({-0.4f, 0.5f}, {0.2f, 0.1f}, Alpha(Color::white(), 0.6f), 35);
}

void StarShape(Pen& p, bool full) {
  // Both states share these two outlines, so swapping an empty star for a full one changes the
  // colours without moving an edge.
  const Points star = RoundStar({0, -0.06f}, 0.98f, 0.46f);
  const Points inner = RoundStar({0, -0.06f}, 0.82f, 0.37f);
  if (full) {
    p.Outlined(star, Color::Hex(0xE07800), Color::Hex(0xA04A00), 0.05f);
    p.Fan({-0.1f, 0.12f}, inner, Color::Hex(0xFFF3A0), Color::Hex(0xFFB21F));
    p.Ellipse({-0.2f, 0.26f}, {0.16f, 0.09f}, Alpha(Color::white(), 0.75f), 30);
  } else {
    p.Outlined(star, Color::Hex(0x2A2F3D), Color::Hex(0x12151C), 0.05f);
    p.Fan({0, 0.1f}, inner, Color::Hex(0x5A6275), Color::Hex(0x3A4050));
  }
}

void StarGlow(Pen& p, const SpriteArgs& a) {
  // Turns 25 degrees per unit of time. The rays repeat every 30 degrees, so the picture looks the
  // same again after 1.2 units.
  const float spin = a.time * 25;
  for (int i = 0; i < 12; ++i)
    p.Pie({0, 0}, 0.98f, spin + 30.0f * static_cast<float>(i), 12, Alpha(Color::Hex(0xFFE45C), 0.35f));
  // The second colour has zero alpha, so the glow fades out instead of ending in a hard edge.
  p.Circle({0, 0}, 0.75f, Alpha(Color::Hex(0xFFF6C0), 0.85f), Alpha(Color::Hex(0xFFE45C), 0));
}

void ClockBack(Pen& p) {
  p.Circle({0, -0.05f}, 0.98f, Alpha(kInk, 0.25f));
  p.Circle({0, 0}, 0.96f, Color::Hex(0x3B2A4A));
  p.Circle({0, 0}, 0.9f, Color::white(), Color::Hex(0xE9E2F2));
  for (int i = 0; i < 12; ++i) {
    const float q = 30.0f * static_cast<float>(i) * kDeg2Rad;
    const Vector2 d{std::cos(q), std::sin(q)};
    // Every third tick (0, 90, 180 and 270 degrees) is longer and thicker. Even these end at 0.62,
    // short of the ring that ClockTrack starts at 0.68, so the ring can lie over the dial without
    // hiding a tick.
    p.Line(d * 0.5f, d * (i % 3 == 0 ? 0.62f : 0.57f), i % 3 == 0 ? 0.06f : 0.035f, Color::Hex(0x3B2A4A));
  }
}

void ClockTrack(Pen& p) {
  p.Ring({0, 0}, 0.68f, 0.94f, Color::Hex(0x3B2A4A));
  p.Ring({0, 0}, 0.72f, 0.9f, Color::Hex(0xB9AECB));
}

void ClockFill(Pen& p) {
  // Uses the same radii as the pale band in ClockTrack, so the gold covers just that band and the
  // track's dark edges stay visible around it. Change the two together.
  p.Ring({0, 0}, 0.72f, 0.9f, Color::Hex(0xFFB21F));
  p.Ring({0, 0}, 0.8f, 0.87f, Color::Hex(0xFFE27A));
}

// A bar of the power-up panel: rounded ends that keep their shape on any length.
void BarFrame(Pen& p, Vector2 h) {
  // The corner radius equals the half height, which makes the ends full half circles. The inner
  // shape lowers its radius by the same b as its inset, so the white rim keeps an even width
  // around the ends.
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y}, h.y, Color::white());
  const float b = h.y * 0.22f;
  p.RoundRect({-h.x + b, -h.y + b, 2 * (h.x - b), 2 * (h.y - b)}, h.y - b,
              Alpha(Color::Hex(0x241A36), 0.85f));
}

// Fills the dark inside of BarFrame. Kind 0 is the rainbow and ignores low and high, kind 1 is the
// gradient with glints, and other values give the plain gradient.
void BarFill(Pen& p, Vector2 h, Color low, Color high, int kind) {
  // Must match the inset in BarFrame, or the fill would overlap the rim or leave a gap. With h =
  // {1, 0.16} it is 0.0352, so r is 1.9296 by 0.2496 and rad is 0.1248.
  const float b = h.y * 0.22f;
  const engine::Rect r{-h.x + b, -h.y + b, 2 * (h.x - b), 2 * (h.y - b)};
  const float rad = r.height * 0.5f;
  if (kind == 0) {
    // Rainbow along the bar: caps in the end colours, bands between.
    const Color hues[6] = {Color::Hex(0xFF4B4B), Color::Hex(0xFFA629), Color::Hex(0xFFE03A),
                           Color::Hex(0x4CD964), Color::Hex(0x3FA9F5), Color::Hex(0xA66BFF)};
    // Each cap is a full circle; the bands drawn next cover its inner half, so no seam shows.
    p.RoundRect({r.x, r.y, rad * 2, r.height}, rad, hues[0]);
    p.RoundRect({r.x + r.width - rad * 2, r.y, rad * 2, r.height}, rad, hues[5]);
    // Six hues make five bands between the cap centres. For h = {1, 0.16}, w is (1.9296 - 0.2496)
    // / 5 = 0.336. A bar narrower than it is high would make w negative.
    const float x0 = r.x + rad, w = (r.width - 2 * rad) / 5;
    for (int i = 0; i < 5; ++i) {
      // Neighbouring bands share a hue at their border, so the colour runs on without a step. The
      // canvas is called directly here, so the hues go through p.T first.
      const Color a = p.T(hues[i]), c = p.T(hues[i + 1]);
      p.Canvas().FillRectGradient({x0 + w * static_cast<float>(i), r.y, w, r.height}, a, c, c, a);
    }
  } else {
    p.RoundRect(r, rad, low, high);
  }
  p.RoundRect({r.x + rad * 0.6f, r.y + r.height * 0.58f, r.width - rad * 1.2f, r.height * 0.22f},
              r.height * 0.11f, Alpha(Color::white(), 0.45f));
  // Four glints on the centre line, at 0.15, 0.38, 0.61 and 0.84 of the width, so they spread with
  // the bar's length.
  if (kind == 1)
    for (int i = 0; i < 4; ++i)
      p.Poly(
          Star({r.x + r.width * (0.15f + 0.23f * static_cast<float>(i)), 0}, 4, rad * 0.5f, rad * 0.12f, 90),
          Alpha(Color::white(), 0.8f));
}

void TapHand(Pen& p, const SpriteArgs& a) {
  const Vector2 tip{-0.5f, 0.58f};
  // Runs from 0 up to 1 and starts again. The ripple grows by 0.25 while its alpha drops from 0.8
  // to 0, so the jump back to the small ring happens when it is invisible. At t = 0.5 it spans
  // 0.305 to 0.365 with alpha 0.4.
  const float t = std::fmod(a.time, 1.0f);
  p.Ring(tip, 0.18f + 0.25f * t, 0.24f + 0.25f * t, Alpha(Color::white(), 0.8f * (1 - t)));
  p.Ring(tip, 0.08f, 0.13f, Alpha(Color::white(), 0.9f));
  const Color glove = Color::white(), line = Color::Hex(0x3B2A4A);
  // The hand is built upright, then tilted by 35 degrees so that the finger points up and left
  // towards tip. The ripples come before this Push, so they keep their own place and size and lie
  // under the hand.
  p.Push(engine::Affine2::TRS({0.16f, 0.0f}, 35, {1.2f, 1.2f}));
  // Index finger up, the other fingers curled into the palm, thumb to the side.
  p.RoundRect({-0.12f, 0.02f, 0.22f, 0.62f}, 0.11f, line);
  p.RoundRect({-0.09f, 0.05f, 0.16f, 0.56f}, 0.08f, glove);
  p.RoundRect({-0.3f, -0.52f, 0.62f, 0.62f}, 0.2f, line);
  p.RoundRect({-0.26f, -0.48f, 0.54f, 0.54f}, 0.17f, glove);
  for (int i = 0; i < 3; ++i) p.Line({0.05f + 0.09f * i, -0.02f}, {0.05f + 0.09f * i, -0.14f}, 0.035f, line);
  p.Path(Points{{-0.28f, -0.1f}, {-0.42f, 0.02f}, {-0.36f, 0.14f}, {-0.2f, 0.04f}}, 0.05f, line);
  p.RoundRect({-0.28f, -0.78f, 0.58f, 0.26f}, 0.06f, line);
  p.RoundRect({-0.25f, -0.75f, 0.52f, 0.2f}, 0.05f, Color::Hex(0x3FA9F5));
  p.Pop();
}

// Samples a closed heart curve at 72 points, without repeating the first. Dividing by 17 and
// lifting y by 2 fits it in the unit square: at scale 1, x reaches 16 / 17 = 0.94 and the bottom
// tip is at -15 / 17 = -0.88.
Points Heart(float scale) {
  Points pts;
  for (int i = 0; i < 72; ++i) {
    const float t = 2 * engine::kPi * static_cast<float>(i) / 72;
    // The sine is negative for half of the curve. The power works there because the exponent is a
    // whole number; a fractional one would give NaN.
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back(Vector2{x, y + 2} * (scale / 17));
  }
  return pts;
}

void ReviveBadge(Pen& p) {
  p.Poly(Heart(1.0f), Color::Hex(0x7A0A1E));
  p.Poly(Heart(0.9f), Color::Hex(0xE8203A));
  p.Poly(Placed(Heart(0.7f), {-0.04f, 0.06f}), Color::Hex(0xFF4A5E));
  // Both strokes are 0.58 long and cross at (0, -0.05), which keeps the arms of the plus equal.
  p.Line({0, -0.34f}, {0, 0.24f}, 0.2f, Color::white());
  p.Line({-0.29f, -0.05f}, {0.29f, -0.05f}, 0.2f, Color::white());
  p.Ellipse({-0.45f, 0.42f}, {0.14f, 0.08f}, Alpha(Color::white(), 0.6f), 35);
}

void Lock(Pen& p) {
  // Butt caps end the arc flat at y = 0.18, where the straight legs take over.
  p.Arc({0, 0.18f}, 0.36f, 0, 180, 0.24f, Color::Hex(0x4A4F5C), engine::LineCap::Butt);
  p.Arc({0, 0.18f}, 0.36f, 0, 180, 0.14f, Color::Hex(0xB9C0CC), engine::LineCap::Butt);
  p.Line({-0.36f, 0.18f}, {-0.36f, -0.05f}, 0.24f, Color::Hex(0x4A4F5C), engine::LineCap::Butt);
  p.Line({0.36f, 0.18f}, {0.36f, -0.05f}, 0.24f, Color::Hex(0x4A4F5C), engine::LineCap::Butt);
  // Painted after the shackle to hide the ends of its legs: the body's top is at 0.08 and the legs
  // go down to -0.05.
  p.RoundRect({-0.64f, -0.92f, 1.28f, 1.0f}, 0.16f, kGoldDark);
  p.RoundRect({-0.58f, -0.86f, 1.16f, 0.88f}, 0.12f, Color::Hex(0xE89A10), Color::Hex(0xFFD85A));
  p.Circle({0, -0.34f}, 0.14f, kInk);
  p.Poly(Points{{-0.07f, -0.36f}, {0.07f, -0.36f}, {0.1f, -0.66f}, {-0.1f, -0.66f}}, kInk);
  p.RoundRect({-0.5f, -0.12f, 1.0f, 0.08f}, 0.04f, Alpha(Color::white(), 0.5f));
}

// Derives rim and highlight from face, so a caller picks one colour for the whole disc.
void LevelDisc(Pen& p, Color face) {
  p.Circle({0, -0.07f}, 0.9f, Alpha(kInk, 0.3f));
  p.Circle({0, 0}, 0.9f, Shade(face, 0.55f));
  p.Fan({0, 0.3f}, Ellipse({0, 0}, {0.82f, 0.82f}, 48), Lighten(face, 0.5f), face);
  p.Ellipse({0, 0.44f}, {0.5f, 0.22f}, Alpha(Color::white(), 0.35f));
}

void Cloud(Pen& p) {
  const Vector2 balls[4] = {{-0.45f, -0.2f}, {0.42f, -0.18f}, {-0.08f, 0.18f}, {0.02f, -0.22f}};
  const float radii[4] = {0.38f, 0.42f, 0.5f, 0.44f};
  // All dark balls come before the white ones. In a single loop the rim of a later ball would cut
  // across the face of an earlier one.
  for (int i = 0; i < 4; ++i) p.Circle(balls[i], radii[i] + 0.06f, Color::Hex(0x6C7A90));
  for (int i = 0; i < 4; ++i)
    p.Circle(balls[i] + Vector2{0, 0.02f}, radii[i], Color::white(), Color::Hex(0xDDE4EE));
}

void Sign(Pen& p) {
  const Color wood = Color::Hex(0xC98A4B), dark = Color::Hex(0x6A3E1A);
  p.Rect({-0.09f, -0.98f, 0.18f, 1.0f}, dark);
  p.Rect({-0.05f, -0.98f, 0.1f, 1.0f}, Shade(wood, 0.85f));
  p.RoundRect({-0.94f, -0.28f, 1.88f, 1.2f}, 0.14f, dark);
  p.RoundRect({-0.88f, -0.22f, 1.76f, 1.08f}, 0.1f, Shade(wood, 0.9f), Lighten(wood, 0.2f));
  p.Line({-0.86f, 0.32f}, {0.86f, 0.32f}, 0.03f, Alpha(dark, 0.6f), engine::LineCap::Butt);
  for (const Vector2 n :
       {Vector2{-0.76f, 0.74f}, Vector2{0.76f, 0.74f}, Vector2{-0.76f, -0.1f}, Vector2{0.76f, -0.1f}})
    p.Circle(n, 0.045f, dark);
  // A bold arrow up: something new to fetch.
  const Points arrow{{0, 0.78f},       {0.3f, 0.42f},   {0.12f, 0.42f}, {0.12f, -0.08f},
                     {-0.12f, -0.08f}, {-0.12f, 0.42f}, {-0.3f, 0.42f}};
  // The closed stroke goes under the fill, which hides its inner half and leaves a dark edge of
  // 0.04.
  p.Path(arrow, 0.08f, dark, true);
  p.Poly(arrow, Color::Hex(0x4CC84A));
}

}  // namespace

// Appends without looking for an existing entry of the same name, so a second call on the same
// catalogue would add the pictures again.
void AddHud(Catalogue& out) {
  const auto unit = [&out](std::string_view name, std::string_view what, std::string_view size, UnitDraw fn) {
    out.push_back({{name, what, size, {1, 1}}, InUnitBox(std::move(fn))});
  };
  // For pictures that aren't square: shape gives the proportions, and the drawing function gets
  // half extents to lay itself out by.
  const auto box = [&out](std::string_view name, std::string_view what, std::string_view size, Vector2 shape,
                          BoxDraw fn) {
    out.push_back({{name, what, size, shape}, InBox(std::move(fn))});
  };
  unit(kCoin, "gold coin with a pink worm (the coin balance)", "64 to 128 canvas units",
       [](Pen& p, const SpriteArgs&) { Coin(p); });
  unit(kStarFull, "earned star: gold with a gloss", "60 to 300 canvas units",
       [](Pen& p, const SpriteArgs&) { StarShape(p, true); });
  unit(kStarEmpty, "missing star: dark slate", "60 to 300 canvas units",
       [](Pen& p, const SpriteArgs&) { StarShape(p, false); });
  unit(kStarGlow, "turning rays and glow behind a star lighting up", "1.6 x star size",
       [](Pen& p, const SpriteArgs& a) { StarGlow(p, a); });
  unit(kStarClockBack, "star clock dial: white face with ticks", "160 canvas units",
       [](Pen& p, const SpriteArgs&) { ClockBack(p); });
  unit(kStarClockTrack, "star clock ring track (empty)", "160 canvas units",
       [](Pen& p, const SpriteArgs&) { ClockTrack(p); });
  unit(kStarClockFill, "star clock ring in gold (show with a radial fill)", "160 canvas units",
       [](Pen& p, const SpriteArgs&) { ClockFill(p); });
  box(kPowerupFrame, "power-up bar frame: white rim, dark inside", "360 x 56 canvas units", {1, 0.16f},
      [](Pen& p, Vector2 h, const SpriteArgs&) { BarFrame(p, h); });
  box(kPowerupFillColor, "colour-switch bar fill: rainbow (fill horizontally)", "360 x 56 canvas units",
      {1, 0.16f}, [](Pen& p, Vector2 h, const SpriteArgs&) { BarFill(p, h, {}, {}, 0); });
  box(kPowerupFillIce, "freeze bar fill: icy blue with glints", "360 x 56 canvas units", {1, 0.16f},
      [](Pen& p, Vector2 h, const SpriteArgs&) {
        BarFill(p, h, Color::Hex(0x2F8FD8), Color::Hex(0xA8E4FF), 1);
      });
  box(kPowerupFillFire, "fire-run bar fill: orange to yellow", "360 x 56 canvas units", {1, 0.16f},
      [](Pen& p, Vector2 h, const SpriteArgs&) {
        BarFill(p, h, Color::Hex(0xE8402C), Color::Hex(0xFFC629), 2);
      });
  unit(kTapHand, "white glove pointing up-left with tap ripples", "200 canvas units",
       [](Pen& p, const SpriteArgs& a) { TapHand(p, a); });
  unit(kReviveBadge, "red heart with a white plus (revive offer)", "160 to 240 canvas units",
       [](Pen& p, const SpriteArgs&) { ReviveBadge(p); });
  unit(kLock, "gold padlock", "48 to 160 canvas units", [](Pen& p, const SpriteArgs&) { Lock(p); });
  unit(kLevelButtonUnlocked, "open level: cream disc for the number (tint by fruit)", "150 canvas units",
       [](Pen& p, const SpriteArgs&) { LevelDisc(p, Color::Hex(0xFFF6E6)); });
  unit(kLevelButtonLocked, "locked level: grey disc with a padlock", "150 canvas units",
       [](Pen& p, const SpriteArgs&) {
         LevelDisc(p, Color::Hex(0x9AA3B2));
         // Halves the padlock about the centre, so its lowest point moves from -0.92 to -0.46,
         // well within the disc. Pop must follow to restore the scale.
         p.Push(engine::Affine2::Scale({0.5f, 0.5f}));
         Lock(p);
         p.Pop();
       });
  unit(kLevelButtonCurrent, "current level: cream disc in a gold ring", "150 canvas units",
       [](Pen& p, const SpriteArgs&) {
         p.Circle({0, 0}, 0.99f, Alpha(Color::Hex(0xFFE45C), 0.8f), Alpha(Color::Hex(0xFFE45C), 0));
         p.Ring({0, 0}, 0.8f, 0.94f, kGoldDark);
         p.Ring({0, 0}, 0.82f, 0.91f, kGold);
         // Shrinks the disc's radius from 0.9 to 0.774, inside the ring's inner edge at 0.8. Only
         // its soft shadow, which reaches down to about -0.83, falls on the ring.
         p.Push(engine::Affine2::Scale({0.86f, 0.86f}));
         LevelDisc(p, Color::Hex(0xFFF6E6));
         p.Pop();
       });
  unit(kFogMarker, "small cloud marking a fog level", "48 to 96 canvas units",
       [](Pen& p, const SpriteArgs&) { Cloud(p); });
  unit(kSign, "wooden sign with a green arrow up (update notice)", "300 canvas units",
       [](Pen& p, const SpriteArgs&) { Sign(p); });
}

}  // namespace art
