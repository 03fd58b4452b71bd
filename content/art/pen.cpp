/*
 * Computes colours and outlines and turns Pen's shape requests into canvas calls. The free
 * functions return new values and draw nothing; the Pen methods take untinted colours and apply
 * the tint with T just before the canvas gets them, so a caller must not tint beforehand. Shapes
 * with their own shading are built as a triangle fan: the gradient RoundRect makes an outline and
 * passes it to FanVertical, which shares one mesh builder with Fan. Ball and Outlined are put
 * together from the simpler methods. A method that pushes a transform pops it again before
 * returning.
 */
#include "pen.h"

#include <algorithm>
#include <array>

namespace art {

using engine::Affine2;
using engine::ColorVertex;
using engine::kDeg2Rad;

// The clamp matters for factors above 1: 0.8 times 1.5 would be 1.2 and is held at 1. Alpha passes
// through unchanged.
Color Shade(Color c, float factor) {
  return {engine::math::Clamp01(c.r * factor), engine::math::Clamp01(c.g * factor),
          engine::math::Clamp01(c.b * factor), c.a};
}

// Moves each channel by a share of its distance to 1, so 0.5 with amount 0.4 becomes 0.7. Nothing
// is clamped, so an amount outside [0, 1] can leave the colour range.
Color Lighten(Color c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// Replaces the alpha rather than scaling it; whatever the colour had before is lost.
Color Alpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

Points Ellipse(Vector2 center, Vector2 radii, int count, float rotationDegrees) {
  const float cs = std::cos(rotationDegrees * kDeg2Rad), sn = std::sin(rotationDegrees * kDeg2Rad);
  Points pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float a = engine::kPi * 2 * static_cast<float>(i) / static_cast<float>(count);
    const Vector2 p{std::cos(a) * radii.x, std::sin(a) * radii.y};
    // The rotation comes after the scaling by the radii, so it turns the ellipse's axes. The first
    // point is not repeated at the end; users of the outline have to close it.
    pts.push_back({center.x + p.x * cs - p.y * sn, center.y + p.x * sn + p.y * cs});
  }
  return pts;
}

Points Star(Vector2 center, int tips, float outer, float inner, float rotationDegrees) {
  Points pts;
  pts.reserve(static_cast<std::size_t>(tips) * 2);
  for (int i = 0; i < tips * 2; ++i) {
    // Tips and notches alternate in steps of 180 / tips degrees. With 5 tips and a rotation of 90,
    // the first tip points straight up and the first notch is at 126 degrees.
    const float a = (rotationDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(tips)) * kDeg2Rad;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({center.x + std::cos(a) * r, center.y + std::sin(a) * r});
  }
  return pts;
}

Points Spiky(const Points& outline, Vector2 center, int every, float amount) {
  Points pts = outline;
  const int n = static_cast<int>(pts.size());
  for (int i = 0; i < n; ++i) {
    // `every` must be at least 1, since it is the divisor. With every = 4 and amount = 0.2, point
    // 0 moves to 1.2 of its distance, points 1 and 3 to 0.95, and point 2 stays. A point count
    // that is not a multiple of `every` leaves an uneven gap where the outline closes.
    const int phase = i % every;
    float k = 0;
    if (phase == 0)
      k = amount;
    else if (phase == 1 || phase == every - 1)
      k = -amount * 0.25f;
    const Vector2 d = outline[static_cast<std::size_t>(i)] - center;
    pts[static_cast<std::size_t>(i)] = center + d * (1 + k);
  }
  return pts;
}

Points Placed(const Points& outline, Vector2 offset, float rotationDegrees, Vector2 scale) {
  const Affine2 m = Affine2::TRS(offset, rotationDegrees, scale);
  Points pts;
  pts.reserve(outline.size());
  for (const Vector2 p : outline) pts.push_back(m.Apply(p));
  return pts;
}

void Pen::Ellipse(Vector2 c, Vector2 radii, Color col, float degrees) {
  if (degrees == 0) {
    canvas_.FillEllipse(c, radii, T(col));
    return;
  }
  // The transform already moves the origin to c, so the ellipse is drawn at {0, 0}; passing c
  // again would apply the offset twice.
  Push(Affine2::TRS(c, degrees, {1, 1}));
  canvas_.FillEllipse({0, 0}, radii, T(col));
  Pop();
}

void Pen::Ellipse(Vector2 c, Vector2 radii, Color inner, Color outer, float degrees) {
  // The radii become the scale of a unit circle, and a zero would flatten it to nothing. Written
  // as a negated test, it also rejects NaN.
  if (!(radii.x > 0) || !(radii.y > 0)) return;
  Push(Affine2::TRS(c, degrees, radii));
  canvas_.FillCircle({0, 0}, 1, T(inner), T(outer));
  Pop();
}

void Pen::RoundRect(const engine::Rect& r, float radius, Color bottom, Color top) {
  // Limits the radius to half of the shorter side, so opposite corners cannot overlap, and lifts a
  // negative one to 0. A 10 x 4 rectangle with radius 5 gets 2.
  const float rad = std::max(0.0f, std::min({radius, r.width * 0.5f, r.height * 0.5f}));
  // The outline corner by corner (convex, so a fan from the centre covers it).
  Points outline;
  // The order, starting at the bottom right and going counter-clockwise, must match the start
  // angles -90, 0, 90 and 180 used in the loop, or the arcs would bulge the wrong way.
  const Vector2 corners[4] = {{r.x + r.width - rad, r.y + rad},
                              {r.x + r.width - rad, r.y + r.height - rad},
                              {r.x + rad, r.y + r.height - rad},
                              {r.x + rad, r.y + rad}};
  constexpr int kSteps = 8;
  for (int k = 0; k < 4; ++k) {
    const float start = -90.0f + 90.0f * static_cast<float>(k);
    // Both ends of the arc are included, 9 points per corner. The straight sides appear by joining
    // one corner's last point to the next one's first.
    for (int i = 0; i <= kSteps; ++i) {
      const float a = (start + 90.0f * static_cast<float>(i) / kSteps) * kDeg2Rad;
      outline.push_back(corners[k] + Vector2{std::cos(a), std::sin(a)} * rad);
    }
  }
  FanVertical(r.Center(), outline, bottom, top, r.y, r.y + r.height);
}

namespace {

// Triangles from the centre to each edge of the outline, coloured per vertex.
template <typename ColorAt>
void FanMesh(engine::Canvas& canvas, Vector2 center, std::span<const Vector2> outline, Color centerColor,
             ColorAt rimColor) {
  const std::size_t n = outline.size();
  if (n < 3) return;
  std::vector<ColorVertex> v;
  v.reserve(n + 1);
  // The centre takes index 0, which shifts every outline point by one in the triangles below.
  v.push_back({center, centerColor});
  for (const Vector2 p : outline) v.push_back({p, rimColor(p)});
  std::vector<int> idx;
  idx.reserve(n * 3);
  for (std::size_t i = 0; i < n; ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(1 + i));
    // The modulo joins the last point back to the first: with n = 4 the final triangle is 0, 4, 1.
    idx.push_back(static_cast<int>(1 + (i + 1) % n));
  }
  canvas.DrawMesh(v, idx);
}

}  // namespace

void Pen::Fan(Vector2 center, std::span<const Vector2> outline, Color inner, Color outer) {
  const Color rim = T(outer);
  FanMesh(canvas_, center, outline, T(inner), [rim](Vector2) { return rim; });
}

void Pen::FanVertical(Vector2 center, std::span<const Vector2> outline, Color bottom, Color top,
                      float yBottom, float yTop) {
  // The colours are mixed first and tinted afterwards. The centre vertex also gets the colour of
  // its own height; any other colour there would show as a spot in the gradient.
  const auto at = [&](Vector2 p) {
    return T(Color::Lerp(bottom, top, engine::math::InverseLerp(yBottom, yTop, p.y)));
  };
  FanMesh(canvas_, center, outline, at(center), at);
}

void Pen::Line(Vector2 a, Vector2 b, float width, Color col, engine::LineCap cap) {
  engine::StrokeStyle s;
  s.width = width;
  s.color = T(col);
  s.cap = cap;
  canvas_.StrokeLine(a, b, s);
}

void Pen::Path(std::span<const Vector2> points, float width, Color col, bool closed, engine::LineCap cap) {
  engine::StrokeStyle s;
  s.width = width;
  s.color = T(col);
  s.cap = cap;
  canvas_.StrokePolyline(points, s, closed);
}

void Pen::Arc(Vector2 c, float r, float start, float sweep, float width, Color col, engine::LineCap cap) {
  engine::StrokeStyle s;
  s.width = width;
  s.color = T(col);
  s.cap = cap;
  canvas_.StrokeArc(c, r, start, sweep, s);
}

// The stroke goes on top of the fill and hides its edge. A width of 0 or less leaves just the
// fill.
void Pen::Outlined(std::span<const Vector2> outline, Color fill, Color line, float width) {
  Poly(outline, fill);
  if (width > 0) Path(outline, width, line, true);
}

void Pen::Ball(Vector2 c, float r, Color base, Color line, float lineWidth) {
  // The full disc in the line colour shows only as a rim, because the body drawn over it is
  // smaller. With r = 0.9 and lineWidth = 0.08 the radii are 0.94 and 0.86, a band 0.08 wide
  // centred on r.
  Circle(c, r + lineWidth * 0.5f, line);
  // The light comes from the upper left: the fan's centre sits there.
  const Points rim = art::Ellipse(c, {r - lineWidth * 0.5f, r - lineWidth * 0.5f}, 48);
  Fan({c.x - r * 0.3f, c.y + r * 0.3f}, rim, Lighten(base, 0.4f), Shade(base, 0.8f));
  Shine(c, r);
}

void Pen::Shine(Vector2 c, float r, float strength) {
  // The highlight's centre is about 0.55 r from c and its longer radius 0.32 r, so it stays within
  // the body. `strength` scales both alphas.
  Ellipse({c.x - r * 0.35f, c.y + r * 0.42f}, {r * 0.32f, r * 0.18f}, Alpha(Color::white(), 0.55f * strength),
          30);
  Circle({c.x + r * 0.05f, c.y + r * 0.58f}, r * 0.08f, Alpha(Color::white(), 0.85f * strength));
}

}  // namespace art
