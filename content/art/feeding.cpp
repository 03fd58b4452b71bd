// The feeding mode's pictures: the turning cannon on its stand, the grains and worm grains in
// their four combo looks (plain, warm, hot, rainbow), the chicks' wooden perches, the red edge
// shown at game over, the fire button's face and the farmyard backgrounds cycled per level.

#include "catalogue.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::SpriteArgs;

const Color kInk = Color::Hex(0x2A1A10);

// The glow round a grain grows with its combo; look 0 has none.
struct GrainLook {
  Color body, glow;
  // Radius in the unit box; zero or less switches the glow off in Glow.
  float glowSize;
};
// The row is the look number, shared with the name and description arrays in AddFeeding. Raising
// kFeedingLooks without adding a row here would still compile and leave a zeroed look.
constexpr GrainLook kLooks[kFeedingLooks] = {
    {Color::Hex(0xF2C14E), Color::Hex(0xFFFFFF00), 0},
    {Color::Hex(0xF8A531), Color::Hex(0xFFD25A), 0.95f},
    {Color::Hex(0xF2572A), Color::Hex(0xFF7A3A), 1.0f},
    {Color::Hex(0xB45CF0), Color::Hex(0x7FE3FF), 1.0f},
};

void Glow(Pen& p, const GrainLook& look, float time) {
  if (look.glowSize <= 0) return;
  // The radius swings 6 percent either way, so a glow of 1.0 moves between 0.94 and 1.06.
  const float pulse = 1 + 0.06f * std::sin(time * 9);
  p.Circle({0, 0}, look.glowSize * pulse, Alpha(look.glow, 0.75f), Alpha(look.glow, 0));
}

void Grain(Pen& p, const SpriteArgs& a, std::size_t i) {
  // i must stay below kFeedingLooks; the index is not checked here. The glow comes first so that
  // the kernel covers its middle.
  const GrainLook& look = kLooks[i];
  Glow(p, look, a.time);
  const Points kernel = Teardrop({0, 0}, 0.42f, 0.62f, true, 32);
  p.Outlined(kernel, look.body, kInk, 0.08f);
  p.Line({0, -0.42f}, {0, 0.3f}, 0.07f, Alpha(Shade(look.body, 0.7f), 0.8f));
  p.Shine({-0.05f, -0.05f}, 0.45f, 0.9f);
  if (i == 3) {  // the rainbow look sparkles
    for (int k = 0; k < 4; ++k) {
      // The four sparkles circle at 120 degrees a second, 90 degrees apart, so the pattern repeats
      // every 0.75 seconds. At radius 0.78 with tips of 0.14 they reach 0.92 and stay in the box.
      const float ang = (a.time * 120 + 90.0f * static_cast<float>(k)) * engine::kDeg2Rad;
      p.Poly(Star({0.78f * std::cos(ang), 0.78f * std::sin(ang)}, 4, 0.14f, 0.04f), Color::white());
    }
  }
}

void WormGrain(Pen& p, const SpriteArgs& a, std::size_t i) {
  const GrainLook& look = kLooks[i];
  Glow(p, look, a.time);
  // One wiggle value moves the second body point up while the fourth and the head go down
  // together, so the head stays attached to the neck.
  const float wiggle = 0.08f * std::sin(a.time * 8);
  const Points body{{-0.6f, -0.35f}, {-0.25f, -0.05f + wiggle}, {0.1f, -0.3f}, {0.42f, 0.05f - wiggle}};
  // The same path is drawn twice, 0.42 and then 0.32 wide, leaving a dark rim of 0.05 on each
  // side.
  p.Path(body, 0.42f, Color::Hex(0xB8446A));
  // Look 0 keeps the plain pink; the others take 0.45 of the look's body colour, so a worm shows
  // its combo and still differs from a kernel.
  p.Path(body, 0.32f, i == 0 ? Color::Hex(0xFF8FB0) : Mix(Color::Hex(0xFF8FB0), look.body, 0.45f));
  const Vector2 head{0.5f, 0.22f - wiggle};
  p.Circle(head, 0.3f, Color::Hex(0xB8446A));
  p.Circle(head, 0.25f, Color::Hex(0xFFB3C9), Color::Hex(0xFF8FB0));
  p.Circle(head + Vector2{0.08f, 0.07f}, 0.08f, Color::white());
  p.Circle(head + Vector2{0.1f, 0.06f}, 0.045f, kInk);
  // Starts at 200 degrees and sweeps 140, through the bottom of the circle to 340, which makes a
  // smile.
  p.Arc(head + Vector2{0.02f, -0.05f}, 0.09f, 200, 140, 0.035f, kInk);
}

// The barrel lies along +x (the way it fires) from the turning point at the left end.
void Cannon(Pen& p) {
  const Points barrel{{-0.9f, -0.34f}, {0.7f, -0.26f}, {0.7f, 0.26f}, {-0.9f, 0.34f}};
  p.Outlined(barrel, Color::Hex(0x5B6573), kInk, 0.07f);
  p.Rect({-0.9f, 0.05f, 1.6f, 0.16f}, Alpha(Color::white(), 0.22f));
  // The muzzle band is drawn over the barrel's end, and the dark ellipse at its right edge, x =
  // 0.92, is the opening.
  p.RoundRect({0.62f, -0.36f, 0.3f, 0.72f}, 0.08f, Color::Hex(0x3C434D));
  p.RoundRect({-0.35f, -0.38f, 0.16f, 0.76f}, 0.05f, Color::Hex(0xC99A3B));
  p.Ellipse({0.92f, 0}, {0.06f, 0.22f}, Color::Hex(0x15181C));
}

void CannonBase(Pen& p) {
  p.Ball({0, 0}, 0.9f, Color::Hex(0x8A5A32), kInk, 0.08f);
  p.Ring({0, 0}, 0.55f, 0.66f, Color::Hex(0xC99A3B));
  for (int k = 0; k < 8; ++k) {
    // Studs every 45 degrees at radius 0.78, on the wood between the brass ring, which ends at
    // 0.66, and the rim at 0.9.
    const float ang = 45.0f * static_cast<float>(k) * engine::kDeg2Rad;
    p.Circle({0.78f * std::cos(ang), 0.78f * std::sin(ang)}, 0.06f, Color::Hex(0xE8C77A));
  }
  p.Circle({0, 0}, 0.3f, Color::Hex(0x3C434D));
}

// A plank drawn in the real box, so a wide perch keeps its ends round and its grain fine.
void Platform(Pen& p, Vector2 h) {
  // Apart from the overall length, thicknesses and end distances come from the half height, so a
  // longer perch gets a longer middle and unchanged ends.
  const float r = h.y * 0.8f;
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y}, r, Color::Hex(0x7A4A24));
  // The lighter face runs from -0.55 to 0.85 of the half height, so more dark wood shows below
  // than above and the plank seems to have an underside.
  p.RoundRect({-h.x + h.y * 0.2f, -h.y * 0.55f, 2 * h.x - h.y * 0.4f, h.y * 1.4f}, r * 0.7f,
              Color::Hex(0xA8703E), Color::Hex(0xC98E55));
  for (int k = 0; k < 3; ++k) {
    const float y = -h.y * 0.2f + h.y * 0.3f * static_cast<float>(k);
    p.Line({-h.x * 0.8f, y}, {h.x * 0.8f, y + h.y * 0.05f}, h.y * 0.08f, Alpha(Color::Hex(0x6B3F1E), 0.5f));
  }
  // The step of 2 visits only -1 and 1, one nail near each end. With half extents 1 x 0.15 they
  // sit at x = -0.865 and 0.865.
  for (int s = -1; s <= 1; s += 2) p.Circle({s * (h.x - h.y * 0.9f), 0}, h.y * 0.22f, Color::Hex(0x4A2C14));
}

void RedBorder(Pen& p, Vector2 h) {
  engine::Canvas& c = p.Canvas();
  // The band is 22 percent of the smaller half extent, equally thick on all four sides: about
  // 0.124 in a box of 0.5625 x 1.
  const float e = std::min(h.x, h.y) * 0.22f;
  const Color red = p.T(Alpha(Color::Hex(0xE0161E), 0.85f)), none = p.T(Alpha(Color::Hex(0xE0161E), 0));
  // Corner colours start at the lower left and go anticlockwise, so each strip is red on the
  // screen edge and clear inside. The strips overlap in the corners, which makes the red denser
  // there.
  c.FillRectGradient({-h.x, -h.y, e, 2 * h.y}, red, none, none, red);
  c.FillRectGradient({h.x - e, -h.y, e, 2 * h.y}, none, red, red, none);
  c.FillRectGradient({-h.x, h.y - e, 2 * h.x, e}, none, none, red, red);
  c.FillRectGradient({-h.x, -h.y, 2 * h.x, e}, red, red, none, none);
}

void FireButton(Pen& p) {
  p.Ball({0, 0}, 0.95f, Color::Hex(0xF25C3B), kInk, 0.07f);
  // The same gold and teardrop as the plain grain, so the button shows what it fires.
  p.Poly(Teardrop({0, -0.05f}, 0.32f, 0.5f, true, 28), Color::Hex(0xF2C14E));
  p.Shine({0, 0}, 0.9f, 0.8f);
}

struct Yard {
  Color skyTop, skyBottom, grass, hills;
  bool night;
};
// Row order must match kFeedingBackgroundNames and the descriptions in AddFeeding, since one index
// picks from all three.
constexpr Yard kYards[kFeedingBackgrounds] = {
    {Color::Hex(0x7FC8F0), Color::Hex(0xD8F0FA), Color::Hex(0x6DBE45), Color::Hex(0x9CD86A), false},
    {Color::Hex(0xF5A65B), Color::Hex(0xFCE3B0), Color::Hex(0x8DA63A), Color::Hex(0xC2B25C), false},
    {Color::Hex(0x9E8CE0), Color::Hex(0xF3C6D8), Color::Hex(0x4FA37B), Color::Hex(0x86C9A0), false},
    {Color::Hex(0x1E2A5A), Color::Hex(0x4C5C9A), Color::Hex(0x2F6B4A), Color::Hex(0x3E7F66), true},
};

void Farmyard(Pen& p, Vector2 h, std::size_t i) {
  const Yard& y = kYards[i];
  // Round things are sized by the smaller half extent and placed by both, so circles stay circles
  // in a tall screen. In a box of 0.5625 x 1 the sun's radius is 0.09.
  const float u = std::min(h.x, h.y);
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, y.skyBottom, y.skyTop);
  const Vector2 sun{h.x * 0.55f, h.y * 0.72f};
  if (y.night) {
    for (int k = 0; k < 40; ++k) {
      // Maps the scatter values to the full width and to the upper part, from 0.1 to 1.0 of the
      // half height. The offsets 300, 400 and 500 keep the inputs for x, y and brightness apart,
      // as k stays below 40.
      p.Circle({(Scatter(k + 300) * 2 - 1) * h.x, (Scatter(k + 400) * 0.9f + 0.1f) * h.y}, u * 0.012f,
               Alpha(Color::white(), 0.5f + 0.5f * Scatter(k + 500)));
    }
    p.Circle(sun, u * 0.16f, Color::Hex(0xF6F1D8));
  } else {
    p.Circle(sun, u * 0.45f, Alpha(Color::Hex(0xFFF4C2), 0.8f), Alpha(Color::Hex(0xFFF4C2), 0));
    p.Circle(sun, u * 0.16f, Color::Hex(0xFFE27A));
    for (int k = 0; k < 4; ++k) {
      // The yard's index enters only the x input, so cloud heights repeat between the daytime
      // yards while their places across the sky differ.
      const Vector2 at{(Scatter(k + 40 + static_cast<int>(i) * 9) * 2 - 1) * h.x,
                       h.y * (0.2f + 0.6f * Scatter(k + 60))};
      for (int b = 0; b < 3; ++b) {
        p.Circle(at + Vector2{u * 0.12f * static_cast<float>(b - 1), u * 0.03f * static_cast<float>(b % 2)},
                 u * 0.1f, Alpha(Color::white(), 0.8f));
      }
    }
  }
  // The calm round field where the cannon turns.
  p.Circle({0, 0}, u * 1.05f, Alpha(Lighten(y.skyBottom, 0.5f), 0.5f), Alpha(Lighten(y.skyBottom, 0.5f), 0));
  for (int k = 0; k < 4; ++k) {
    // Hill centres run from the left edge to the right edge in thirds, so the outer two reach past
    // the sides. Each centre lies 0.45 of its radius below the bottom, which leaves 0.55 of it
    // showing.
    const float x = -h.x + 2 * h.x * static_cast<float>(k) / 3.0f;
    const float r = u * (0.7f + 0.2f * Scatter(k + 70 + static_cast<int>(i)));
    p.Circle({x, -h.y - r * 0.45f}, r, y.hills);
  }
  // Painted after the hills so that the grass covers their feet.
  p.Rect({-h.x, -h.y, 2 * h.x, h.y * 0.12f}, Shade(y.grass, 0.85f), y.grass);
  // A fence along the bottom.
  for (int k = 0; k < 9; ++k) {
    // Each post stands in the middle of one ninth of the width, so none is cut by the screen edge;
    // the first is at -8/9 of the half width.
    const float x = -h.x + 2 * h.x * (static_cast<float>(k) + 0.5f) / 9.0f;
    p.RoundRect({x - u * 0.03f, -h.y, u * 0.06f, h.y * 0.2f}, u * 0.02f, Color::Hex(0xE9D5B0));
  }
  p.Rect({-h.x, -h.y + h.y * 0.12f, 2 * h.x, u * 0.035f}, Color::Hex(0xD8C096));
}

}  // namespace

void AddFeeding(Catalogue& out) {
  out.push_back({{kFeedingCannon,
                  "feeding cannon barrel, firing along +x from its left end",
                  "2 x 0.8 world units",
                  {1, 0.4f}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { Cannon(p); })});
  out.push_back({{kFeedingCannonBase, "the cannon's round turning stand with brass studs", "1.2 world units"},
                 InUnitBox([](Pen& p, const SpriteArgs&) { CannonBase(p); })});
  // Only the pointer arrays are local. The texts are string literals that live as long as the
  // program, so entries may go on viewing them after this function returns.
  const char* grainWhat[kFeedingLooks] = {
      "feeding grain, no combo: golden kernel", "feeding grain, short combo: warm glow",
      "feeding grain, long combo: hot red glow", "feeding grain, great combo: rainbow with sparkles"};
  const char* wormWhat[kFeedingLooks] = {"feeding worm grain (a coin), no combo",
                                         "feeding worm grain, short combo", "feeding worm grain, long combo",
                                         "feeding worm grain, great combo"};
  for (std::size_t i = 0; i < kFeedingLooks; ++i) {
    // The look number is captured by value because the drawing runs long after the loop variable
    // is gone. The worm and background entries do the same.
    out.push_back({{kFeedingGrains[i], grainWhat[i], "0.3 to 0.5 world units"},
                   InUnitBox([i](Pen& p, const SpriteArgs& a) { Grain(p, a, i); })});
  }
  for (std::size_t i = 0; i < kFeedingLooks; ++i) {
    out.push_back({{kFeedingWorms[i], wormWhat[i], "0.3 to 0.5 world units"},
                   InUnitBox([i](Pen& p, const SpriteArgs& a) { WormGrain(p, a, i); })});
  }
  out.push_back({{kFeedingPlatform,
                  "wooden perch plank for a chick (stretch along x)",
                  "width x 0.25 world units",
                  {1, 0.15f}},
                 InBox([](Pen& p, Vector2 h, const SpriteArgs&) { Platform(p, h); })});
  out.push_back(
      {{kFeedingRedBorder, "red glow along every screen edge (game over)", "full screen", {0.5625f, 1}},
       InBox([](Pen& p, Vector2 h, const SpriteArgs&) { RedBorder(p, h); })});
  out.push_back({{kFeedingFire, "round red fire button with a grain", "160 to 260 canvas units"},
                 InUnitBox([](Pen& p, const SpriteArgs&) { FireButton(p); })});
  const char* yardWhat[kFeedingBackgrounds] = {
      "feeding background: morning farmyard", "feeding background: golden afternoon",
      "feeding background: pink dusk", "feeding background: starry night"};
  for (std::size_t i = 0; i < kFeedingBackgrounds; ++i) {
    out.push_back({{kFeedingBackgroundNames[i], yardWhat[i], "full screen", {0.5625f, 1}},
                   InScreenBox([i](Pen& p, Vector2 h, const SpriteArgs&) { Farmyard(p, h, i); })});
  }
}

}  // namespace art
