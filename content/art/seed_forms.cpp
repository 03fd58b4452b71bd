/*
 * Turns a seed form into an outline and paints it as a good or a bad seed. SeedOutline yields the
 * points in unit coordinates; both painters call it, take the centroid as their anchor, then lay
 * down a dark silhouette, a smaller gradient body and the details, in that order. BadColor stays
 * apart: the caller applies it before DrawBadSeed.
 */
#include "seed_forms.h"

#include "shapes.h"

#include <cmath>

namespace art {

using engine::kDeg2Rad;

namespace {

Points Superellipse(Vector2 radii, float power, int count) {
  Points pts;
  for (int i = 0; i < count; ++i) {
    const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(count);
    const float c = std::cos(a), s = std::sin(a);
    // Powers above 2 square the corners. For the kernel, 2 / 3.2 = 0.625, so at 45 degrees x is
    // 0.72 * 0.805 = 0.58 where a plain ellipse has 0.51. The power is taken of the absolute value
    // because a negative base with a fractional exponent gives NaN; copysign puts the sign back.
    const float x = radii.x * std::copysign(std::pow(std::fabs(c), 2 / power), c);
    const float y = radii.y * std::copysign(std::pow(std::fabs(s), 2 / power), s);
    pts.push_back({x, y});
  }
  return pts;
}

Vector2 Centroid(const Points& pts) {
  Vector2 m{0, 0};
  for (const Vector2 q : pts) m += q;
  // An empty outline gives the origin instead of dividing by zero.
  return pts.empty() ? m : m / static_cast<float>(pts.size());
}

}  // namespace

Points SeedOutline(SeedForm form) {
  constexpr int n = 60;
  switch (form) {
    case SeedForm::Kernel: {
      // A corn tooth: wide flat top, narrower toward the cob.
      Points pts = Superellipse({0.72f, 0.8f}, 3.2f, n);
      // The factor runs from 0.78 at y = -0.8 to 1 at y = 0.8.
      for (Vector2& q : pts) q.x *= 0.78f + 0.22f * (q.y + 0.8f) / 1.6f;
      return pts;
    }
    case SeedForm::Ball:
      return Ellipse({0, 0}, {0.8f, 0.8f}, n);
    case SeedForm::Teardrop:
      return Teardrop({0, -0.04f}, 0.52f, 0.84f, true, n);
    case SeedForm::Aril:
      return Polar({0, 0}, n, [](float a) { return 0.8f * (1 - 0.07f * std::cos(6 * (a - 90) * kDeg2Rad)); });
    case SeedForm::Drupelet:
      return Ellipse({0, 0}, {0.82f, 0.74f}, n);
    case SeedForm::Round:
      return Ellipse({0, 0}, {0.7f, 0.82f}, n);
    case SeedForm::Oval:
      return Ellipse({0, 0}, {0.52f, 0.84f}, n);
    case SeedForm::Nut:
      return Ellipse({0, 0}, {0.6f, 0.86f}, n, 0);
    case SeedForm::Almond:
      return Teardrop({0, -0.02f}, 0.58f, 0.86f, true, n);
    case SeedForm::Hazel:
      return Polar({0, -0.06f}, n, [](float a) {
        const float d = (a - 90) / 12;
        return 0.74f + 0.16f * std::exp(-d * d);
      });
    case SeedForm::Pod:
      return Polar({0, 0}, n, [](float a) {
        const float d = (a - 90) / 35;
        const float e = std::fabs(std::cos(a * kDeg2Rad));
        // Wide sides and a dented top: the radius is 0.84 at 0 degrees and 0.62 * 0.88 = 0.55 at
        // 90.
        return (0.62f + 0.22f * e) * (1 - 0.12f * std::exp(-d * d));
      });
    case SeedForm::Pip:
      return Teardrop({0, -0.04f}, 0.46f, 0.84f, true, n);
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new form lacks a case.
  return Ellipse({0, 0}, {0.8f, 0.8f}, n);
}

Color BadColor(Color seed) { return Mix(Shade(seed, 0.62f), Color::Hex(0x3B2746), 0.45f); }

void DrawGoodSeed(Pen& p, SeedForm form, Color base) {
  const Points outline = SeedOutline(form);
  const Vector2 c = Centroid(outline);
  const Color line = Shade(base, 0.45f);
  p.Path(outline, 0.1f, line, true);
  p.Poly(outline, line);
  // Scale the outline in a little for the lit body so the dark rim stays round it.
  const Points body = Placed(outline, c * 0.1f, 0, {0.9f, 0.9f});
  p.Fan(c + Vector2{-0.22f, 0.25f}, body, Lighten(base, 0.45f), Shade(base, 0.9f));
  p.Ellipse(c + Vector2{-0.22f, 0.28f}, {0.22f, 0.13f}, Alpha(Color::white(), 0.7f), 35);
  p.Circle(c + Vector2{0.12f, 0.42f}, 0.06f, Alpha(Color::white(), 0.85f));
}

void DrawBadSeed(Pen& p, SeedForm form, Color base) {
  const Points smooth = SeedOutline(form);
  const Vector2 c = Centroid(smooth);
  // A smaller body bristling with spikes: its silhouette differs from the good seed's.
  const Points small = Placed(smooth, c * 0.12f, 0, {0.86f, 0.86f});
  const Points outline = Spiky(small, c, 5, 0.3f);
  const Color line = Color::Hex(0x160C1C);
  p.Path(outline, 0.08f, line, true);
  p.Poly(outline, line);
  // Scaling by 0.88 about the origin and adding 0.12 of c keeps c fixed: 0.88c + 0.12c = c.
  const Points body = Placed(outline, c * 0.12f, 0, {0.88f, 0.88f});
  p.Fan(c + Vector2{0.1f, -0.1f}, body, Lighten(base, 0.12f), Shade(base, 0.7f));
  // A crack down one side.
  const Points crack{c + Vector2{-0.42f, 0.34f}, c + Vector2{-0.26f, 0.16f}, c + Vector2{-0.36f, 0.02f},
                     c + Vector2{-0.18f, -0.16f}};
  p.Path(crack, 0.05f, line);
  p.Path(crack, 0.02f, Alpha(Lighten(base, 0.5f), 0.8f));
  // The mark: a bold cross, light on a dark ring.
  const float s = 0.2f;
  p.Circle(c, 0.34f, Alpha(line, 0.65f));
  // Both dark strokes come first, so the second cannot cut across a light one; 0.035 of dark shows
  // on each side.
  p.Line(c + Vector2{-s, -s}, c + Vector2{s, s}, 0.15f, line);
  p.Line(c + Vector2{-s, s}, c + Vector2{s, -s}, 0.15f, line);
  p.Line(c + Vector2{-s, -s}, c + Vector2{s, s}, 0.08f, Color::Hex(0xF4E9FF));
  p.Line(c + Vector2{-s, s}, c + Vector2{s, -s}, 0.08f, Color::Hex(0xF4E9FF));
}

}  // namespace art
