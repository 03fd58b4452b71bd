// Plain seeds: good and bad (generic and per fruit kind), what is left once eaten,
// the bed and hollow under a seed, the worm, the hint arrow and the nut shells.

#include "catalogue.h"
#include "fruit_looks.h"
#include "seed_forms.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::SpriteArgs;

const Color kGenericGood = Color::Hex(0xFFC93A);
// Passed to DrawBadSeed as it is, while the per-kind bad seeds go through BadColor first.
const Color kGenericBad = Color::Hex(0x4A3552);

// Size scales the radii and crumb positions but not the outline width or the small downward
// offsets. The inner flag picks a darker crumb colour.
void Remains(Pen& p, float size, bool inner) {
  // The socket left in the flesh, and a few crumbs of the eaten seed round it.
  p.Ellipse({0, -0.05f}, Vector2{0.78f, 0.66f} * size, Alpha(Color::Hex(0x5A3A1E), 0.55f),
            Alpha(Color::Hex(0x5A3A1E), 0.25f));
  p.Ellipse({0, -0.1f}, Vector2{0.6f, 0.46f} * size, Alpha(Color::Hex(0x2A180C), 0.5f));
  p.Arc({0, -0.05f}, 0.62f * size, 200, 140, 0.08f * size, Alpha(Color::white(), 0.35f));
  const Color crumb = inner ? Color::Hex(0xE0A93A) : Color::Hex(0xFFD86B);
  const Vector2 at[3] = {{-0.62f, 0.42f}, {0.6f, 0.5f}, {0.5f, -0.62f}};
  for (int i = 0; i < 3; ++i) {
    const Points bit = Star(at[i] * size, 3, 0.2f * size, 0.12f * size, 30.0f * static_cast<float>(i));
    p.Outlined(bit, crumb, Shade(crumb, 0.5f), 0.04f);
  }
}

void BadRemains(Pen& p, float size) {
  p.Ellipse({0, -0.05f}, Vector2{0.7f, 0.58f} * size, Alpha(Color::Hex(0x1A0F20), 0.6f));
  const Points shards[3] = {
      {{-0.85f, -0.1f}, {-0.35f, 0.1f}, {-0.55f, 0.7f}},
      {{0.15f, 0.35f}, {0.8f, 0.6f}, {0.55f, 0.0f}},
      {{-0.2f, -0.85f}, {0.45f, -0.45f}, {-0.05f, -0.3f}},
  };
  for (const Points& s : shards) {
    // Shards are stored at full size and scaled as points, so the small version at 0.78 keeps the
    // same 0.06 outline.
    const Points scaled = Placed(s, {0, 0}, 0, {size, size});
    p.Outlined(scaled, Color::Hex(0x5B4166), Color::Hex(0x160C1C), 0.06f);
  }
}

// Both discs are translucent, so whatever lies beneath still shows through; their overlap deepens
// the shade toward the middle.
void Bed(Pen& p) {
  p.Circle({0, 0}, 0.98f, Alpha(Color::Hex(0x3A1E0A), 0.45f), Alpha(Color::Hex(0x3A1E0A), 0.05f));
  p.Circle({0, -0.04f}, 0.74f, Alpha(Color::Hex(0x2A1406), 0.35f), Alpha(Color::Hex(0x2A1406), 0.15f));
}

void Viemka(Pen& p) {
  p.Ellipse({0, 0}, {0.95f, 0.8f}, Color::Hex(0x6E1A22), Color::Hex(0xB23A40));
  // Shadow under the upper lip of the hollow makes it read as a dent.
  p.Ellipse({0, 0.28f}, {0.74f, 0.34f}, Alpha(Color::Hex(0x3E0A10), 0.6f));
  // Angles are start and sweep: 200 + 140 ends at 340, which is the lower edge, opposite the
  // shadow.
  p.Arc({0, 0}, 0.86f, 200, 140, 0.07f, Alpha(Color::Hex(0xFFB3B3), 0.6f));
}

// Builds the worm from the hole upward, with the head painted over the top of the body. The
// movement comes from a.time alone, with no state kept. The gold flag changes the colours and adds
// two sparkles that do not sway.
void Worm(Pen& p, const SpriteArgs& a, bool gold) {
  const Color body = gold ? Color::Hex(0xFFC83A) : Color::Hex(0xFF8FB0);
  const Color dark = gold ? Color::Hex(0xA86A00) : Color::Hex(0xB8446A);
  p.Ellipse({0, -0.78f}, {0.62f, 0.2f}, Color::Hex(0x2A1406));
  const float sway = 0.06f * std::sin(a.time * 3);
  // The first point has no sway, which keeps the worm rooted in its hole while the rest shifts by
  // up to 0.06 either way.
  const Points spine{{0, -0.78f}, {0.14f + sway, -0.45f}, {-0.06f + sway, -0.1f}, {0.08f + sway, 0.2f}};
  // The wide dark stroke under the narrower body stroke leaves a rim of (0.48 - 0.38) / 2 = 0.05
  // on each side.
  p.Path(spine, 0.48f, dark);
  p.Path(spine, 0.38f, body);
  // Rings go on the two middle points; the root sits in the hole and the top point lies under the
  // head.
  for (int i = 1; i < 3; ++i) p.Arc(spine[static_cast<std::size_t>(i)], 0.2f, 200, 140, 0.04f, dark);
  const Vector2 head{0.08f + sway, 0.38f};
  p.Circle(head, 0.36f, dark);
  p.Circle(head, 0.31f, Lighten(body, 0.3f), body);
  for (int s = -1; s <= 1; s += 2) {
    const Vector2 e = head + Vector2{0.12f * s, 0.06f};
    p.Circle(e, 0.09f, Color::white());
    // Pupil and glint offsets are not mirrored by s, so both eyes look the same way.
    p.Circle(e + Vector2{0.02f, -0.01f}, 0.05f, Color::Hex(0x1B1020));
    p.Circle(e + Vector2{0.035f, 0.02f}, 0.018f, Color::white());
    p.Circle(head + Vector2{0.2f * s, -0.1f}, 0.05f, Alpha(Color::Hex(0xFF4F7A), 0.5f));
  }
  p.Arc(head + Vector2{0, -0.06f}, 0.09f, 200, 140, 0.035f, Color::Hex(0x1B1020));
  if (gold) {
    p.Poly(Star({-0.5f, 0.55f}, 4, 0.16f, 0.05f), Color::white());
    p.Poly(Star({0.55f, 0.1f}, 4, 0.12f, 0.04f), Color::Hex(0xFFF4B0));
  }
}

// Each outline point gets the same bob, so the arrow moves without changing shape. At the extremes
// of 0.06 its top reaches 0.98 and its lower tip -0.96, still inside the unit box.
void TutorArrow(Pen& p, const SpriteArgs& a) {
  const float bob = 0.06f * std::sin(a.time * 6);
  const Points arrow{{-0.28f, 0.92f + bob}, {0.28f, 0.92f + bob},  {0.28f, 0.05f + bob}, {0.66f, 0.05f + bob},
                     {0, -0.9f + bob},      {-0.66f, 0.05f + bob}, {-0.28f, 0.05f + bob}};
  p.Path(arrow, 0.16f, Color::white(), true);
  p.Path(arrow, 0.08f, Color::Hex(0xC2410C), true);
  p.FanVertical({0, 0.1f + bob}, arrow, Color::Hex(0xFF7A1A), Color::Hex(0xFFD23F), -0.9f, 0.9f);
  p.Line({-0.14f, 0.8f + bob}, {-0.14f, 0.2f + bob}, 0.07f, Alpha(Color::white(), 0.6f));
}

// A nut shell half as a part-ellipse: a pie of the unit circle under a stretch.
void ShellHalf(Pen& p, Vector2 c, Vector2 radii, float degrees, float start, Color outer, Color inner,
               Color line) {
  // The stretch applies to the rim as well: with radii {0.58, 0.9} the 0.1 rim is 0.058 wide
  // sideways and 0.09 along the height. Each Push needs its Pop, or later shapes inherit the
  // stretch.
  p.Push(engine::Affine2::TRS(c, degrees, radii));
  p.Pie({0, 0}, 1.0f, start, 180, line);
  p.Pie({0, 0}, 0.9f, start, 180, outer);
  p.Pie({0, 0}, 0.66f, start, 180, inner);
  p.Pop();
}

// Look 8 is the pistachio's fruit type value. The closed shell is two nested ellipses with a thin
// seam; the open one is two half pies.
void PistachioShell(Pen& p, bool open) {
  const FruitLook& k = LookOf(8);
  const Color line = k.skinDark, inside = Lighten(k.skin, 0.45f);
  if (!open) {
    p.Ellipse({0, 0}, {0.66f, 0.92f}, line);
    p.Ellipse({-0.05f, 0.06f}, {0.6f, 0.86f}, Lighten(k.skin, 0.35f), Shade(k.skin, 0.9f));
    p.Path(Lens({0, -0.88f}, {0, 0.88f}, 0.14f), 0.04f, line, true);
    p.Shine({0, 0}, 0.7f, 0.5f);
    return;
  }
  // Starting at 90 and sweeping 180 gives the left half, starting at -90 the right. With centres
  // at -0.38 and 0.38, the flat sides face each other across a gap about 0.76 wide.
  ShellHalf(p, {-0.38f, 0}, {0.58f, 0.9f}, -12, 90, k.skin, inside, line);
  ShellHalf(p, {0.38f, 0}, {0.58f, 0.9f}, 12, -90, k.skin, inside, line);
}

void HazelShell(Pen& p, bool open) {
  const FruitLook& k = LookOf(10);
  const Color line = k.skinDark;
  if (!open) {
    p.Ball({0, -0.1f}, 0.8f, k.skin, line, 0.06f);
    p.Ellipse({0, 0.38f}, {0.5f, 0.24f}, line);
    p.Ellipse({0, 0.4f}, {0.45f, 0.19f}, k.fleshLight, k.flesh);
    p.Line({-0.8f, -0.1f}, {0.8f, -0.1f}, 0.04f, Alpha(line, 0.6f));
    return;
  }
  // The lid tipped up and back, the cup below with its pale inside.
  p.Push(engine::Affine2::TRS({-0.1f, 0.42f}, 24, {0.78f, 0.5f}));
  p.Pie({0, 0}, 1, 0, 180, line);
  p.Pie({0, 0}, 0.9f, 0, 180, k.skin);
  p.Pie({0, 0.05f}, 0.55f, 15, 150, k.fleshLight);
  p.Pop();
  // The cup's pie is the lower half circle, from 180 to 360 degrees. The flat ellipses across its
  // cut make it read as an opening, 0.9 * 0.8 = 0.72 in half width after the stretch.
  p.Push(engine::Affine2::TRS({0, -0.3f}, 0, {0.8f, 0.62f}));
  p.Pie({0, 0}, 1, 180, 180, line);
  p.Pie({0, 0}, 0.9f, 180, 180, k.skin);
  p.Ellipse({0, 0}, {0.9f, 0.28f}, line);
  p.Ellipse({0, 0}, {0.82f, 0.22f}, Shade(k.flesh, 0.85f), k.fleshLight);
  p.Pop();
}

// The hull body is the same in both states. The cracked flag decides what goes on its front: a
// lens-shaped split in the almond's skin colour, or a thin closed seam.
void AlmondHull(Pen& p, bool cracked) {
  const Color hull = Color::Hex(0x8DB06A), line = Color::Hex(0x45602F);
  const Points body = Spiky(Teardrop({0, 0}, 0.66f, 0.92f, true, 90), {0, 0}, 3, 0.025f);
  p.Poly(body, line);
  p.Fan({-0.2f, 0.1f}, Placed(body, {0, 0}, 0, {0.92f, 0.94f}), Lighten(hull, 0.35f), hull);
  if (cracked) {
    const Points split = Lens({0, -0.7f}, {0, 0.72f}, 0.5f);
    p.Outlined(split, LookOf(9).skin, line, 0.05f);
    p.Ellipse({-0.06f, 0.05f}, {0.06f, 0.3f}, Alpha(Color::white(), 0.4f));
  } else {
    p.Path(Points{{0, -0.85f}, {0.04f, -0.2f}, {-0.02f, 0.4f}, {0, 0.85f}}, 0.04f, line);
  }
  p.Ellipse({-0.28f, 0.2f}, {0.1f, 0.26f}, Alpha(Color::white(), 0.3f), -10);
}

}  // namespace

void AddSeeds(Catalogue& out) {
  // The reference to out is used only during this call, but the stored draw functions live on in
  // the catalogue, so they must not hold references to locals. Names and texts are kept as string
  // views and need storage that lasts as long, such as literals.
  const auto unit = [&out](std::string_view name, std::string_view what, std::string_view size, UnitDraw fn) {
    out.push_back({{name, what, size, {1, 1}}, InUnitBox(std::move(fn))});
  };
  unit(kSeedGood, "good seed: smooth golden kernel with a shine", "seed size (about 0.4 world units)",
       [](Pen& p, const SpriteArgs&) { DrawGoodSeed(p, SeedForm::Ball, kGenericGood); });
  unit(kSeedBad, "bad seed: smaller, spiky, dark, cracked, with a cross", "seed size",
       [](Pen& p, const SpriteArgs&) { DrawBadSeed(p, SeedForm::Ball, kGenericBad); });
  // Index i is captured by value because the lambdas run long after the loop; look and colour are
  // fetched at each draw.
  for (std::size_t i = 0; i < kFruitKinds; ++i) {
    unit(kSeedGoodByKind[i], "good seed in this fruit's form and colour", "seed size",
         [i](Pen& p, const SpriteArgs&) { DrawGoodSeed(p, LookOf(i).form, LookOf(i).seed); });
    unit(kSeedBadByKind[i], "bad seed in this fruit's form, spiky and marked", "seed size",
         [i](Pen& p, const SpriteArgs&) { DrawBadSeed(p, LookOf(i).form, BadColor(LookOf(i).seed)); });
  }
  unit(kSeedEatenGood, "socket with crumbs left by an eaten seed (outer place)", "seed size",
       [](Pen& p, const SpriteArgs&) { Remains(p, 1.0f, false); });
  unit(kSeedEatenGoodMiddle, "smaller, darker socket (inner place)", "seed size",
       [](Pen& p, const SpriteArgs&) { Remains(p, 0.8f, true); });
  unit(kSeedEatenBad, "dark shards of an eaten bad seed (outer place)", "seed size",
       [](Pen& p, const SpriteArgs&) { BadRemains(p, 1.0f); });
  unit(kSeedEatenBadMiddle, "smaller dark shards (inner place)", "seed size",
       [](Pen& p, const SpriteArgs&) { BadRemains(p, 0.78f); });
  unit(kSeedBackground, "soft shadow bed one layer under a seed", "1.2 x seed size",
       [](Pen& p, const SpriteArgs&) { Bed(p); });
  unit(kSeedViemka, "hollow in the flesh under a slice seed", "seed size",
       [](Pen& p, const SpriteArgs&) { Viemka(p); });
  unit(kSeedWorm, "pink worm peeking out of its hole (coin)", "seed size",
       [](Pen& p, const SpriteArgs& a) { Worm(p, a, false); });
  unit(kSeedWormGold, "golden worm with sparkles (five coins)", "seed size",
       [](Pen& p, const SpriteArgs& a) { Worm(p, a, true); });
  unit(kTutorArrow, "orange hint arrow pointing down, bobbing", "seed size",
       [](Pen& p, const SpriteArgs& a) { TutorArrow(p, a); });
  unit(kPistachioShellOpen, "pistachio shell halves apart; the seed shows between", "1.3 x seed size",
       [](Pen& p, const SpriteArgs&) { PistachioShell(p, true); });
  unit(kPistachioShellClosed, "pistachio shell shut", "1.3 x seed size",
       [](Pen& p, const SpriteArgs&) { PistachioShell(p, false); });
  unit(kHazelnutShellOpen, "hazelnut lid tipped up over its cup", "1.3 x seed size",
       [](Pen& p, const SpriteArgs&) { HazelShell(p, true); });
  unit(kHazelnutShellClosed, "hazelnut shell shut", "1.3 x seed size",
       [](Pen& p, const SpriteArgs&) { HazelShell(p, false); });
  unit(kAlmondHull, "green fuzzy almond hull, closed", "1.3 x seed size",
       [](Pen& p, const SpriteArgs&) { AlmondHull(p, false); });
  unit(kAlmondHullCracked, "almond hull split open on the nut", "1.3 x seed size",
       [](Pen& p, const SpriteArgs&) { AlmondHull(p, true); });
}

}  // namespace art
