// The insect on some fruits: a round friendly ladybird (good, worth coins) and an
// angular striped wasp with a sting (bad), seen from above, head up.

#include "catalogue.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::SpriteArgs;

// Draws the two insects in a square of about -1 to 1, with the parts that lie beneath painted
// first. Paired parts come from loops over s = -1 and 1, which multiply x by s to mirror one side
// onto the other. A sine of a.time moves the ladybird's legs and the wasp's wings, so no state is
// kept between draws, and AddInsects enters both in the catalogue.
const Color kInk = Color::Hex(0x1B1020);

void Ladybird(Pen& p, const SpriteArgs& a) {
  const float wiggle = 6 * std::sin(a.time * 10);
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) {
      const float y = 0.2f - 0.32f * static_cast<float>(i);
      // The factor 1 - i spreads the legs: front tips are 0.08 higher than their roots, middle
      // ones level, back ones 0.08 lower. The wiggle of up to 6 is scaled to 0.06 and moves all
      // tips up and down together. The roots at 0.45 end up under the shell.
      p.Line({0.45f * s, y}, {0.9f * s, y + 0.08f * (1 - i) + 0.01f * wiggle}, 0.07f, kInk);
    }
  p.Line({-0.12f, 0.7f}, {-0.34f, 0.96f}, 0.05f, kInk);
  p.Line({0.12f, 0.7f}, {0.34f, 0.96f}, 0.05f, kInk);
  p.Circle({-0.34f, 0.96f}, 0.05f, kInk);
  p.Circle({0.34f, 0.96f}, 0.05f, kInk);
  p.Circle({0, 0.52f}, 0.3f, kInk);
  for (int s = -1; s <= 1; s += 2) {
    p.Circle({0.12f * s, 0.6f}, 0.09f, Color::white());
    p.Circle({0.13f * s, 0.62f}, 0.045f, kInk);
  }
  // Comes after the legs and head, to cover the leg roots and the lower part of the head.
  p.Ball({0, -0.1f}, 0.68f, Color::Hex(0xF03A2E), kInk, 0.07f);
  p.Line({0, 0.56f}, {0, -0.76f}, 0.06f, kInk);
  const Vector2 spots[6] = {{-0.4f, -0.04f}, {0.32f, 0.16f},  {-0.36f, -0.42f},
                            {0.4f, -0.3f},   {-0.1f, -0.58f}, {0.18f, -0.56f}};
  for (const Vector2 s : spots) p.Circle(s, 0.12f, kInk);
  // Last, so that the gloss lies over the spots and the centre line too.
  p.Shine({0, -0.1f}, 0.68f, 0.8f);
}

void Wasp(Pen& p, const SpriteArgs& a) {
  const float buzz = 0.05f * std::sin(a.time * 40);
  // Sharp wings first, under the body.
  for (int s = -1; s <= 1; s += 2) {
    // Only the outer tip carries buzz, so it swings between 0.91 and 1.01 while the root stays
    // still. Mirroring reverses the order of the points, so the two wings wind in opposite
    // directions.
    const Points wing{{0.12f * s, 0.22f}, {(0.96f + buzz) * s, 0.62f}, {0.82f * s, 0.1f}, {0.3f * s, -0.1f}};
    p.Outlined(wing, Alpha(Color::Hex(0xDDF1FF), 0.75f), Color::Hex(0x2A3D55), 0.045f);
  }
  // Jagged legs.
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) {
      const float y = 0.05f - 0.24f * static_cast<float>(i);
      p.Path(Points{{0.18f * s, y}, {0.46f * s, y + 0.08f}, {0.58f * s, y - 0.12f}}, 0.05f, kInk, false,
             engine::LineCap::Butt);
    }
  // Long striped abdomen ending in a sting.
  const Points abdomen{{-0.3f, -0.05f}, {0.3f, -0.05f},  {0.26f, -0.5f}, {0.1f, -0.78f},
                       {0, -0.99f},     {-0.1f, -0.78f}, {-0.26f, -0.5f}};
  p.Outlined(abdomen, Color::Hex(0xFFCF1F), kInk, 0.06f);
  for (int i = 0; i < 3; ++i) {
    // The stripes step down and narrow with the abdomen: y is -0.2, -0.4, -0.6 and w is 0.28,
    // 0.21, 0.14. A new abdomen outline needs new numbers here, or the stripes may stick out.
    const float y = -0.2f - 0.2f * static_cast<float>(i);
    const float w = 0.28f - 0.07f * static_cast<float>(i);
    p.Poly(Points{{-w, y + 0.04f}, {w, y + 0.04f}, {w - 0.03f, y - 0.06f}, {-w + 0.03f, y - 0.06f}}, kInk);
  }
  p.Ellipse({0, 0.16f}, {0.22f, 0.2f}, kInk);
  p.Ellipse({0, 0.16f}, {0.17f, 0.15f}, Color::Hex(0xFFB21F));
  // Angular head with angry eyes and feelers.
  const Points head{{-0.26f, 0.38f}, {0.26f, 0.38f},  {0.3f, 0.56f},
                    {0.14f, 0.76f},  {-0.14f, 0.76f}, {-0.3f, 0.56f}};
  p.Outlined(head, Color::Hex(0xFFCF1F), kInk, 0.06f);
  for (int s = -1; s <= 1; s += 2) {
    // The feelers start at 0.74, just inside the head's top edge at 0.76, so no gap shows.
    p.Path(Points{{0.08f * s, 0.74f}, {0.2f * s, 0.92f}, {0.38f * s, 0.96f}}, 0.045f, kInk);
    p.Poly(Points{{0.04f * s, 0.6f}, {0.22f * s, 0.66f}, {0.2f * s, 0.5f}}, Color::Hex(0xC81E1E));
    p.Line({0.02f * s, 0.7f}, {0.24f * s, 0.64f}, 0.04f, kInk);
  }
}

}  // namespace

void AddInsects(Catalogue& out) {
  out.push_back({{kInsectGood, "friendly round ladybird (eat it for three coins)", "seed size x 1.5", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs& a) { Ladybird(p, a); })});
  out.push_back({{kInsectBad, "angular striped wasp with a sting (do not eat)", "seed size x 1.5", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs& a) { Wasp(p, a); })});
}

}  // namespace art
