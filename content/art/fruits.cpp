// Fruit bodies: one picture per fruit kind, the seeds are drawn on top by the game.

#include "catalogue.h"
#include "fruit_looks.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::kPi;
using engine::SpriteArgs;

// The usual outline width in unit-box terms. Large ball-shaped bodies multiply it by 1.2 or 1.4.
constexpr float kLine = 0.05f;
const Color kLeaf = Color::Hex(0x5DBB3F);
const Color kLeafDark = Color::Hex(0x2E7424);
const Color kStem = Color::Hex(0x7A4A22);

void Corn(Pen& p, const FruitLook& k) {
  // Four husk leaves point to the diagonals, at 45, 135, 225 and 315 degrees. The cob is painted
  // over them afterwards and hides where they meet.
  for (int i = 0; i < 4; ++i) {
    const float a = 45.0f + 90.0f * static_cast<float>(i);
    DrawLeaf(p, {0, 0}, 1.0f, 0.8f, a, i % 2 ? kLeaf : Lighten(kLeaf, 0.15f), kLeafDark);
  }
  p.Circle({0, 0}, 0.78f, k.skinDark);
  p.Circle({0, 0}, 0.72f, Shade(k.skin, 0.7f));
  // Kernels in rings, the cob's cut face: each a rounded tooth facing out.
  for (int ring = 0; ring < 3; ++ring) {
    // The rings hold 18, 13 and 8 kernels at radii 0.6, 0.41 and 0.22. Fewer and smaller kernels
    // go inwards, where the circle is shorter.
    const int n = 18 - ring * 5;
    const float r = 0.6f - ring * 0.19f;
    const float size = 0.12f - ring * 0.015f;
    for (int i = 0; i < n; ++i) {
      // The middle ring is turned by half a step so that its kernels do not line up with the grid
      // of the outer one. The inner ring's shift is a whole step, which leaves its pattern
      // unturned.
      const float a = 360.0f * (static_cast<float>(i) + ring * 0.5f) / static_cast<float>(n);
      const Vector2 c{std::cos(a * kDeg2Rad) * r, std::sin(a * kDeg2Rad) * r};
      // Moves the origin to the kernel and turns x to point outwards, so one upright rectangle
      // serves every angle. The Pop below must match this Push, or the turns would pile up.
      p.Push(engine::Affine2::TRS(c, a, {1, 1}));
      p.RoundRect({-size, -size * 0.85f, size * 2, size * 1.7f}, size * 0.6f, Shade(k.skin, 0.95f),
                  Lighten(k.skin, 0.35f));
      p.Pop();
    }
  }
  p.Circle({0, 0}, 0.14f, k.fleshLight, k.flesh);
  p.Shine({0, 0}, 0.74f, 0.8f);
}

// The pea pod's outline: arched, pointed at both ends.
Points PodOutline(float halfLength, float halfThickness, float arch) {
  // Walks from the left tip to the right tip and records an upper and a lower edge around an
  // arched centre line. At both tips the arch and the thickness are zero, so the edges meet at y =
  // 0. With the pod's 0.97, 0.5 and 0.18 the middle reaches from -0.22 up to 0.68, as the lower
  // side has only 0.8 of the thickness.
  Points top, bottom;
  const int n = 32;
  for (int i = 0; i <= n; ++i) {
    const float x = -halfLength + 2 * halfLength * static_cast<float>(i) / n;
    const float u = x / halfLength;
    const float yc = arch * (1 - u * u);
    // The max keeps a rounding error at the tips from giving pow a negative base, which with a
    // fractional exponent yields NaN. The power 0.55 keeps the pod full along its length and
    // closes it quickly near the ends.
    const float h = halfThickness * std::pow(std::max(0.0f, 1 - u * u), 0.55f);
    top.push_back({x, yc + h});
    bottom.push_back({x, yc - h * 0.8f});
  }
  // Lower edge left to right, then the upper edge backwards, so the points run once round the
  // outline without crossing.
  Points out(bottom.begin(), bottom.end());
  for (auto it = top.rbegin(); it != top.rend(); ++it) out.push_back(*it);
  return out;
}

void Pea(Pen& p, const FruitLook& k) {
  const Points pod = PodOutline(0.97f, 0.5f, 0.18f);
  p.Poly(pod, k.skinDark);
  p.FanVertical({0, 0.1f}, pod, Shade(k.skin, 0.8f), Lighten(k.skin, 0.25f), -0.4f, 0.6f);
  p.Path(pod, kLine, k.skinDark, true);
  // The split along the top shows the peas inside.
  const Points opening = PodOutline(0.78f, 0.3f, 0.22f);
  p.Poly(opening, Shade(k.skinDark, 0.9f));
  for (int i = 0; i < 5; ++i) {
    // Five peas from x = -0.56 to 0.56 follow an arch like the opening's: y is 0.26 in the middle
    // and about 0.19 at the ends.
    const float x = -0.56f + 0.28f * static_cast<float>(i);
    const float u = x / 0.97f;
    const float y = 0.22f * (1 - u * u) + 0.04f;
    p.Ball({x, y}, 0.15f, k.flesh, k.skinDark, 0.03f);
  }
  p.Arc({1.0f, 0.5f}, 0.14f, 200, 250, 0.05f, k.skinDark);
  p.Ellipse({-0.35f, -0.18f}, {0.28f, 0.05f}, Alpha(Color::white(), 0.35f), -8);
}

void Watermelon(Pen& p, const FruitLook& k) {
  // A half disc stands on its cut edge, so the centre is lowered by 0.5; with radius 0.99 it spans
  // y from -0.5 to 0.49 and sits in the middle of the box.
  const Vector2 c{0, -0.5f};
  // The layers go from the outside in, each smaller half disc covering all but a thin band of the
  // one before: dark rim, rind, white, then flesh in three tones.
  p.Pie(c, 0.99f, 0, 180, Shade(k.skinDark, 0.8f));
  p.Pie(c, 0.95f, 0, 180, k.skin);
  p.Ring(c, 0.86f, 0.92f, Lighten(k.skin, 0.35f), 0, 180);
  p.Pie(c, 0.86f, 0, 180, Color::Hex(0xF4F7D9));
  p.Pie(c, 0.8f, 0, 180, k.flesh);
  p.Pie(c, 0.55f, 0, 180, Lighten(k.flesh, 0.12f));
  p.Pie(c, 0.3f, 0, 180, Lighten(k.flesh, 0.22f));
  // No pips on the flesh: only what the bird can peck may look like a seed.
  p.Line({-0.99f, c.y}, {0.99f, c.y}, 0.04f, Shade(k.skinDark, 0.8f), engine::LineCap::Butt);
}

void Garnet(Pen& p, const FruitLook& k) {
  const Vector2 c{0, -0.1f};
  // Crown first so the body's outline sits over its base.
  const Points crown{{-0.26f, 0.55f}, {0.26f, 0.55f},  {0.3f, 0.95f},   {0.15f, 0.76f},
                     {0.05f, 0.98f},  {-0.05f, 0.76f}, {-0.17f, 0.97f}, {-0.3f, 0.82f}};
  p.Outlined(crown, Shade(k.skin, 0.85f), k.skinDark, kLine);
  p.Ball(c, 0.82f, k.skin, k.skinDark, kLine * 1.4f);
  for (int i = 0; i < 7; ++i) {
    // Steps of 51 degrees spread seven freckles almost evenly round the circle, from 40 to 346
    // degrees.
    const float a = (40.0f + 51.0f * static_cast<float>(i)) * kDeg2Rad;
    p.Circle(c + Vector2{std::cos(a) * 0.5f, std::sin(a) * 0.45f}, 0.035f,
             Alpha(Lighten(k.skin, 0.5f), 0.5f));
  }
}

// Raspberry and blackberry: a cone of shiny drupelets under a green calyx.
void Berry(Pen& p, const FruitLook& k, bool blackberry) {
  const Vector2 c{0, -0.08f};
  // The dark ellipse lies under the drupelets and shows as shadow in the gaps between them.
  p.Ellipse(c, {0.8f, 0.86f}, k.skinDark);
  const float r = blackberry ? 0.15f : 0.16f;
  for (int row = -4; row <= 4; ++row) {
    const float y = c.y + static_cast<float>(row) * r * 1.55f;
    // Half the ellipse's width at this height, less a margin so the drupelets stay inside. The max
    // avoids the root of a negative number. Rows 4 and -4 lie outside the ellipse for both
    // berries, come out negative and are skipped, leaving seven rows.
    const float halfW = 0.78f * std::sqrt(std::max(0.0f, 1 - std::pow((y - c.y) / 0.84f, 2.0f))) - r * 0.6f;
    if (halfW < 0) continue;
    // Counts half steps of 0.95 r, and the loop takes every second one, so neighbours are 1.9 r
    // apart and overlap slightly. The raspberry's middle row has halfW 0.684 and a count of 4,
    // which gives five drupelets.
    const int count = static_cast<int>(halfW / (r * 0.95f));
    for (int i = -count; i <= count; i += 2) {
      // Odd rows move by half a spacing, like bricks. The remainder is -1 for negative odd rows,
      // which also counts as true.
      const float x = static_cast<float>(i) * r * 0.95f + (row % 2 ? r * 0.95f : 0.0f);
      // The shift can push the last drupelet out of its row. In the raspberry's row 3, halfW is
      // about 0.266: the drupelet at x = 0 stays and the one at 0.304 is dropped.
      if (std::fabs(x) > halfW + 0.01f) continue;
      p.Circle({x, y}, r, Lighten(k.flesh, 0.25f), k.skin);
      p.Circle({x - r * 0.3f, y + r * 0.35f}, r * 0.22f, Alpha(Color::white(), blackberry ? 0.55f : 0.7f));
    }
  }
  // Drawn last so that the calyx overlaps the top drupelets.
  const Points calyx = Star({0, 0.74f}, 6, 0.36f, 0.12f, 90);
  p.Outlined(calyx, kLeaf, kLeafDark, 0.04f);
  p.Line({0, 0.78f}, {0.05f, 0.98f}, 0.07f, kLeafDark);
}

void Cherry(Pen& p, const FruitLook& k) {
  // Both stems end at (0.12, 0.86), where the leaf also begins. Their lower ends start inside the
  // cherries, which are painted later and cover them.
  const Points stemA{{-0.42f, -0.02f}, {-0.3f, 0.35f}, {-0.05f, 0.7f}, {0.12f, 0.86f}};
  const Points stemB{{0.4f, 0.1f}, {0.35f, 0.45f}, {0.2f, 0.72f}, {0.12f, 0.86f}};
  p.Path(stemA, 0.07f, kStem);
  p.Path(stemB, 0.07f, kStem);
  DrawLeaf(p, {0.12f, 0.86f}, 0.55f, 0.3f, 5, kLeaf, kLeafDark);
  p.Ball({-0.44f, -0.42f}, 0.5f, k.skin, k.skinDark, kLine * 1.2f);
  p.Ball({0.42f, -0.3f}, 0.5f, k.skin, k.skinDark, kLine * 1.2f);
}

void Kiwi(Pen& p, const FruitLook& k) {
  const Points fuzz = Spiky(Ellipse({0, 0}, {0.97f, 0.97f}, 120), {0, 0}, 3, 0.03f);
  p.Poly(fuzz, k.skin);
  p.Circle({0, 0}, 0.88f, k.skinDark);
  p.Circle({0, 0}, 0.84f, Lighten(k.flesh, 0.2f), Shade(k.flesh, 0.9f));
  // Twenty-four rays, 15 degrees apart, run from 0.34 to 0.78, just outside the pale heart and
  // short of the flesh's rim at 0.84.
  for (int i = 0; i < 24; ++i) {
    const float a = 15.0f * static_cast<float>(i) * kDeg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    p.Line(d * 0.34f, d * 0.78f, 0.025f, Alpha(Lighten(k.flesh, 0.5f), 0.7f));
  }
  // The rays and the pale heart say kiwi; pips on the flesh would look like the seeds the
  // bird pecks on the ring, so there are none.
  p.Ellipse({0, 0}, {0.3f, 0.24f}, k.fleshLight, Lighten(k.flesh, 0.55f));
  p.Shine({0, 0}, 0.84f, 0.5f);
}

void Pistachio(Pen& p, const FruitLook& k) {
  // One tilt for shell, kernel, highlight and seam; changing it in only some of them would pull
  // the nut apart.
  const float tilt = -18;
  p.Ellipse({0, -0.02f}, {0.66f, 0.96f}, k.skinDark, tilt);
  // The inner shell is moved to the upper left of the dark one, so the rim is thicker at the lower
  // right, away from the light.
  p.Ellipse({-0.04f, 0.04f}, {0.61f, 0.9f}, Lighten(k.skin, 0.3f), Shade(k.skin, 0.92f), tilt);
  // The open seam showing the green kernel with its purple skin.
  p.Ellipse({0.02f, -0.02f}, {0.3f, 0.8f}, Color::Hex(0x8A5A7A), tilt);
  p.Ellipse({0.02f, -0.02f}, {0.25f, 0.74f}, Lighten(k.flesh, 0.3f), k.flesh, tilt);
  p.Ellipse({-0.05f, 0.2f}, {0.06f, 0.28f}, Alpha(Color::white(), 0.4f), tilt);
  // The lens is built upright around the origin, then moved and tilted to the kernel's own centre,
  // so the seam frames the opening.
  const Points seamL = Placed(Lens({0, -0.8f}, {0, 0.8f}, 0.62f, 30), {0.02f, -0.02f}, tilt);
  p.Path(seamL, 0.04f, k.skinDark, true);
}

void Almond(Pen& p, const FruitLook& k) {
  const Points body = Teardrop({0, -0.02f}, 0.66f, 0.96f, true, 48);
  p.Poly(body, k.skinDark);
  // The same teardrop 0.06 smaller on each half extent leaves the dark shape behind it visible as
  // an outline.
  const Points inner = Teardrop({0, -0.02f}, 0.6f, 0.9f, true, 48);
  p.Fan({-0.15f, 0.05f}, inner, Lighten(k.skin, 0.35f), Shade(k.skin, 0.9f));
  for (int i = -2; i <= 2; ++i) {
    const float x = static_cast<float>(i) * 0.16f;
    // Lines further from the middle start higher and stop lower, so they fit the narrowing body.
    // At x = 0.32 the line runs from y = -0.588 to 0.18, while the middle one runs from -0.78 to
    // 0.5.
    const Points grain{
        {x * 1.2f, -0.78f + std::fabs(x) * 0.6f}, {x * 1.35f, -0.2f}, {x * 0.8f, 0.5f - std::fabs(x)}};
    p.Path(grain, 0.025f, Alpha(Shade(k.skin, 0.7f), 0.8f));
  }
  p.Ellipse({-0.22f, 0.12f}, {0.09f, 0.3f}, Alpha(Color::white(), 0.35f), -10);
}

void Hazelnut(Pen& p, const FruitLook& k) {
  const Vector2 c{0, -0.14f};
  p.Ball(c, 0.8f, k.skin, k.skinDark, kLine * 1.4f);
  for (int i = -2; i <= 2; ++i) {
    const float x = static_cast<float>(i);
    // The five ridges begin close together at the bottom, are widest below the middle and draw in
    // slightly towards the top, which makes the ball look round.
    const Points ridge{c + Vector2{x * 0.1f, -0.74f}, c + Vector2{x * 0.3f, -0.25f},
                       c + Vector2{x * 0.26f, 0.3f}};
    p.Path(ridge, 0.025f, Alpha(Shade(k.skin, 0.7f), 0.6f));
  }
  // The pale scar on top where the nut sat in its husk, with the tip.
  p.Ellipse({0, 0.42f}, {0.55f, 0.28f}, k.skinDark);
  p.Ellipse({0, 0.44f}, {0.5f, 0.23f}, k.fleshLight, k.flesh);
  for (int i = 0; i < 9; ++i) {
    // Nine dots from 0 to 160 degrees on a flattened circle give the scar a shallow arc of marks.
    const float a = (20.0f * static_cast<float>(i)) * kDeg2Rad;
    p.Circle({std::cos(a) * 0.3f, 0.44f + std::sin(a) * 0.1f - 0.04f}, 0.025f, Shade(k.flesh, 0.8f));
  }
  const Points tip{{-0.09f, 0.6f}, {0.09f, 0.6f}, {0.02f, 0.92f}};
  p.Outlined(tip, k.skin, k.skinDark, 0.035f);
}

void Durian(Pen& p, const FruitLook& k) {
  // Twenty-six spikes form the silhouette; the disc of radius 0.8 then covers the star up to its
  // notches, so only the tips stand out round the edge.
  const Points spikes = Star({0, -0.04f}, 26, 0.95f, 0.8f, 90);
  p.Outlined(spikes, Shade(k.skin, 0.85f), k.skinDark, 0.04f);
  p.Circle({0, -0.04f}, 0.8f, Lighten(k.skin, 0.25f), k.skin);
  // Spikes on the face: little pyramids in rings.
  for (int ring = 0; ring < 3; ++ring) {
    // The rings have 14, 10 and 6 spikes at radii 0.64, 0.42 and 0.2, so spacing stays similar
    // towards the centre.
    const int n = 14 - ring * 4;
    const float r = 0.64f - ring * 0.22f;
    for (int i = 0; i < n; ++i) {
      const float a = (360.0f / n * (static_cast<float>(i) + ring * 0.5f)) * kDeg2Rad;
      const Vector2 s{std::cos(a) * r, std::sin(a) * r - 0.04f};
      const Points t = Star(s, 3, 0.08f, 0.045f, 90);
      p.Poly(t, Shade(k.skin, 0.75f));
      // The light dot is moved up and to the left of the dark spike, as if lit from there.
      p.Circle(s + Vector2{-0.01f, 0.015f}, 0.025f, Lighten(k.skin, 0.5f));
    }
  }
  p.Shine({0, -0.04f}, 0.8f, 0.6f);
  const Points stem{{-0.07f, 0.74f}, {0.07f, 0.74f}, {0.1f, 0.99f}, {-0.04f, 0.99f}};
  p.Outlined(stem, kStem, Shade(kStem, 0.6f), 0.03f);
}

Points AppleOutline(Vector2 c, float size) {
  // Starts from a circle and presses in two smooth dips: 0.2 deep at 90 degrees for the stem and
  // 0.07 at 270 for the base. The sine then makes the top a little fuller than the bottom. At 90
  // degrees the radius is 0.8 x 1.04 = 0.832 of size. The formula needs degrees counted from 0 to
  // 360; the bottom given as -90 would miss its dip.
  return Polar(c, 72, [size](float a) {
    const float top = (a - 90) / 20;
    const float bottom = (a - 270) / 22;
    float r = 1 - 0.2f * std::exp(-top * top) - 0.07f * std::exp(-bottom * bottom);
    r *= 1 + 0.04f * std::sin(a * kDeg2Rad);
    return r * size;
  });
}

void Apple(Pen& p, const FruitLook& k) {
  const Vector2 c{0, -0.1f};
  const Points outline = AppleOutline(c, 0.86f);
  // Stem and leaf come before the body, whose top dip lies at about y = 0.62 and so covers the
  // stem's foot at 0.55.
  p.Line({0, 0.55f}, {0.12f, 0.95f}, 0.08f, kStem);
  DrawLeaf(p, {0.1f, 0.78f}, 0.5f, 0.28f, 25, kLeaf, kLeafDark);
  p.Poly(outline, k.skinDark);
  const Points inner = AppleOutline(c, 0.8f);
  // The fan's centre lies to the upper left, so the yellow blush sits there and turns red towards
  // the edge.
  p.Fan({-0.3f, 0.15f}, inner, Color::Hex(0xFFC14A), k.skin);
  p.Shine({0, 0}, 0.8f);
}

void DrawFruit(Pen& p, std::size_t kind) {
  // The case numbers are the row numbers of the look table, so both must change together. Kind 12
  // takes the default branch; LookOf has already checked the range in builds with asserts.
  const FruitLook& k = LookOf(kind);
  switch (kind) {
    case 0:
      Corn(p, k);
      break;
    case 1:
      Pea(p, k);
      break;
    case 2:
      Watermelon(p, k);
      break;
    case 3:
      Garnet(p, k);
      break;
    case 4:
      Berry(p, k, false);
      break;
    case 5:
      Berry(p, k, true);
      break;
    case 6:
      Cherry(p, k);
      break;
    case 7:
      Kiwi(p, k);
      break;
    case 8:
      Pistachio(p, k);
      break;
    case 9:
      Almond(p, k);
      break;
    case 10:
      Hazelnut(p, k);
      break;
    case 11:
      Durian(p, k);
      break;
    default:
      Apple(p, k);
      break;
  }
}

// In the order of the fruit kinds, as AddFruits pairs each text with the body name of the same
// index.
constexpr std::string_view kBodyWhat[kFruitKinds] = {
    "corn cob face framed by husk leaves",
    "arched pea pod, split open over five peas",
    "watermelon half slice: rind, white, red flesh",
    "pomegranate with its crown",
    "raspberry: pink drupelets under a green calyx",
    "blackberry: dark purple drupelets under a calyx",
    "two cherries on joined stems with a leaf",
    "kiwi cut across: brown fuzz, green flesh with rays (rotator)",
    "pistachio in its open shell",
    "almond with its grain",
    "hazelnut with its pale scar and tip",
    "durian: spiky olive husk with stem",
    "red-orange apple with leaf",
};

// ---- Durian hull, bomb and buttons --------------------------------------------------

void Hull(Pen& p) {
  // Row 11 is the durian, so the hull takes the colours of the whole fruit.
  const FruitLook& k = LookOf(11);
  const Points spikes = Star({0, 0}, 24, 0.99f, 0.86f, 90);
  p.Outlined(spikes, Shade(k.skin, 0.7f), k.skinDark, 0.04f);
  p.Circle({0, 0}, 0.86f, Shade(k.skin, 0.95f), Shade(k.skin, 0.65f));
  p.Ring({0, 0}, 0.62f, 0.7f, Shade(k.skinDark, 0.9f));
  for (int i = 0; i < 6; ++i) {
    // Six seams at 30, 90 and so on to 330 degrees link the dark groove, which ends at 0.7, to the
    // edge of the husk at 0.86.
    const float a = (60.0f * static_cast<float>(i) + 30) * kDeg2Rad;
    p.Line(Vector2{std::cos(a), std::sin(a)} * 0.7f, Vector2{std::cos(a), std::sin(a)} * 0.86f, 0.04f,
           k.skinDark);
  }
  p.Circle({0, 0}, 0.62f, Lighten(k.skin, 0.15f), Shade(k.skin, 0.8f));
  p.Shine({0, 0}, 0.86f, 0.5f);
}

void HullBack(Pen& p) {
  const FruitLook& k = LookOf(11);
  for (int side = 0; side < 2; ++side) {
    // The left half sweeps 170 degrees from 95 and the right half 170 from -85. Each is moved
    // outwards by 0.12 and turned by 8 degrees, so the gap is wider at the top. With radius 0.86
    // the halves reach 0.98 and stay in the box.
    const float dx = side == 0 ? -0.12f : 0.12f;
    const float start = side == 0 ? 95.0f : -85.0f;
    p.Push(engine::Affine2::TRS({dx, 0}, side == 0 ? 8.0f : -8.0f, {1, 1}));
    p.Pie({0, 0}, 0.86f, start, 170, k.skinDark);
    p.Pie({0, 0}, 0.8f, start, 170, Shade(k.skin, 0.8f));
    p.Pie({0, 0}, 0.66f, start, 170, k.fleshLight);
    p.Pie({0, 0}, 0.5f, start, 170, Color::Hex(0xF7EBB8));
    p.Pop();
  }
}

void TimeBomb(Pen& p, const SpriteArgs& a) {
  // The fuse starts inside the bomb's radius and is drawn first, so the ball hides its lower end.
  p.Path(Points{{0.3f, 0.55f}, {0.45f, 0.75f}, {0.62f, 0.78f}}, 0.08f, Color::Hex(0x8A6A3A));
  // Swings between 0.7 and 1.0, so the spark's tips reach at most 0.2 from its centre and touch y
  // = 1.0 without leaving the box.
  const float flicker = 0.85f + 0.15f * std::sin(a.time * 20);
  p.Poly(Star({0.68f, 0.8f}, 8, 0.2f * flicker, 0.08f, 10), Color::Hex(0xFFB020));
  p.Circle({0.68f, 0.8f}, 0.06f, Color::Hex(0xFFF6C0));
  p.Ball({-0.05f, -0.1f}, 0.8f, Color::Hex(0x3A3F4A), Color::Hex(0x15171C), 0.06f);
  p.Circle({-0.05f, -0.1f}, 0.52f, Color::Hex(0x15171C));
  p.Circle({-0.05f, -0.1f}, 0.47f, Color::Hex(0xFFFDF2), Color::Hex(0xE8E2CC));
  for (int i = 0; i < 4; ++i) {
    // Quarter marks clockwise from the top, at 90, 0, -90 and -180 degrees. The red hand below is
    // fixed pointing up; time moves only the spark.
    const float q = (90.0f - 90.0f * static_cast<float>(i)) * kDeg2Rad;
    p.Line(Vector2{-0.05f, -0.1f} + Vector2{std::cos(q), std::sin(q)} * 0.36f,
           Vector2{-0.05f, -0.1f} + Vector2{std::cos(q), std::sin(q)} * 0.44f, 0.05f, Color::Hex(0x15171C));
  }
  p.Line({-0.05f, -0.1f}, {-0.05f, 0.24f}, 0.06f, Color::Hex(0xE23B2E));
  p.Circle({-0.05f, -0.1f}, 0.06f, Color::Hex(0x15171C));
  p.Shine({-0.05f, -0.1f}, 0.8f, 0.7f);
}

void Dial(Pen& p) {
  p.Circle({0, 0}, 0.98f, Color::Hex(0x2B2F38));
  p.Circle({0, 0}, 0.9f, Color::Hex(0xFFFDF2), Color::Hex(0xE6DFC6));
  const Color quarter[4] = {Color::Hex(0xFFD23F), Color::Hex(0xFFA62B), Color::Hex(0xFF7A2B),
                            Color::Hex(0xE8402C)};
  // Quarters run clockwise from the top. Each starts 2 degrees in and sweeps 86, leaving gaps of 4
  // degrees: the first covers 2 to 88, the second -88 to -2.
  for (int i = 0; i < 4; ++i) p.Ring({0, 0}, 0.62f, 0.84f, quarter[i], 90 - 90.0f * (i + 1) + 2, 86);
  for (int i = 0; i < 12; ++i) {
    const float q = 30.0f * static_cast<float>(i) * kDeg2Rad;
    p.Line(Vector2{std::cos(q), std::sin(q)} * 0.5f, Vector2{std::cos(q), std::sin(q)} * 0.58f, 0.04f,
           Color::Hex(0x2B2F38));
  }
  // Points straight up, to the gap where the last quarter meets the first. Any turning has to be
  // applied to the picture as a whole.
  p.Poly(Points{{-0.06f, 0}, {0.06f, 0}, {0, 0.7f}}, Color::Hex(0x2B2F38));
  p.Circle({0, 0}, 0.1f, Color::Hex(0x2B2F38));
  p.Shine({0, 0}, 0.9f, 0.6f);
}

void Detonator(Pen& p, bool pressed) {
  p.Ellipse({0, -0.35f}, {0.95f, 0.5f}, Color::Hex(0x3C414C));
  p.Ellipse({0, -0.3f}, {0.88f, 0.42f}, Color::Hex(0x8D95A3), Color::Hex(0x5D6472));
  const Color top = pressed ? Color::Hex(0x4CC04A) : Color::Hex(0xF0402E);
  // The lift moves the cap's parts together over a base that stays put: the cap's centre is at y =
  // 0.11 when raised and -0.19 when pressed.
  const float lift = pressed ? 0.08f : 0.38f;
  // The side wall reaches 0.02 above the cap's lower ellipse, which is drawn next and hides the
  // wall's straight upper edge.
  p.Rect({-0.55f, -0.3f, 1.1f, lift + 0.02f}, Shade(top, 0.6f));
  p.Ellipse({0, -0.3f + lift}, {0.58f, 0.3f}, Shade(top, 0.55f));
  p.Ellipse({0, -0.27f + lift}, {0.54f, 0.26f}, Lighten(top, 0.3f), top);
  p.Ellipse({-0.18f, -0.2f + lift}, {0.18f, 0.07f}, Alpha(Color::white(), 0.6f));
  if (pressed) p.Ellipse({0, -0.27f + lift}, {0.22f, 0.1f}, Alpha(Color::Hex(0xE9FFD0), 0.8f));
}

void PodStrip(Pen& p, Vector2 half) {
  const FruitLook& k = LookOf(1);
  const float h = half.y, w = half.x;
  // A corner radius equal to the half height makes the ends full half circles, whatever the
  // length.
  p.RoundRect({-w, -h, 2 * w, 2 * h}, h, k.skinDark);
  const float b = h * 0.1f;
  p.RoundRect({-w + b, -h + b, 2 * (w - b), 2 * (h - b)}, h - b, Shade(k.skin, 0.8f), Lighten(k.skin, 0.2f));
  // The groove starts 0.8 of the half height from each end, so its margin does not grow with the
  // length. For half extents 1 x 0.25 it runs from -0.8 to 0.8. The strip must be longer than this
  // margin for the width to stay positive.
  p.RoundRect({-w + 2 * h * 0.4f, -h * 0.4f, 2 * w - 1.6f * h, h * 0.8f}, h * 0.4f, Shade(k.skinDark, 0.85f));
  p.RoundRect({-w + h, h * 0.5f, 2 * w - 2 * h, h * 0.16f}, h * 0.08f, Alpha(Color::white(), 0.3f));
}

}  // namespace

void AddFruits(Catalogue& out) {
  for (std::size_t i = 0; i < kFruitKinds; ++i) {
    out.push_back({{kFruitBodies[i], kBodyWhat[i], "fruit radius x 2 (world units)", {1, 1}},
                   InUnitBox([i](Pen& p, const SpriteArgs&) { DrawFruit(p, i); })});
  }
  out.push_back({{kDurianHull, "durian's spiky hull over its seed ring", "fruit radius x 2", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { Hull(p); })});
  out.push_back(
      {{kDurianHullBack, "the hull split in two halves after the blast", "fruit radius x 2", {1, 1}},
       InUnitBox([](Pen& p, const SpriteArgs&) { HullBack(p); })});
  out.push_back(
      {{kDurianTimeBomb, "round time bomb with clock face and lit fuse", "0.4 x fruit radius", {1, 1}},
       InUnitBox([](Pen& p, const SpriteArgs& a) { TimeBomb(p, a); })});
  out.push_back(
      {{kDurianDial, "bomb dial in four coloured quarters with a hand", "0.3 x fruit radius", {1, 1}},
       InUnitBox([](Pen& p, const SpriteArgs&) { Dial(p); })});
  // Both button states come from the same function and differ only in the flag, so their bases
  // match exactly when one picture replaces the other.
  out.push_back({{kDurianDetonator, "red push button on a grey base", "seed size", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { Detonator(p, false); })});
  out.push_back({{kDurianDetonatorPressed, "the push button pressed down, lit green", "seed size", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { Detonator(p, true); })});
  out.push_back({{kPeaPodStrip,
                  "pod lining to lay under a row of peas (stretch along x)",
                  "pod length x 0.5",
                  {1, 0.25f}},
                 InBox([](Pen& p, Vector2 half, const SpriteArgs&) { PodStrip(p, half); })});
}

}  // namespace art
