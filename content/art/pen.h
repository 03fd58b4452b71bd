#pragma once
// The drawing kit every picture uses: a canvas wrapper that applies the sprite's tint
// to each colour, plus outline generators (stars, blobs, spikes) and soft shading.

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_library.h"

#include <cmath>
#include <span>
#include <vector>

namespace art {

using engine::Color;
using engine::Vector2;
using Points = std::vector<Vector2>;

// Colour arithmetic in the linear [0, 1] space of engine::Color.
Color Shade(Color c, float factor);    // multiplies the rgb (darker below 1)
Color Lighten(Color c, float amount);  // moves toward white by amount in [0, 1]
Color Alpha(Color c, float alpha);
Color Mix(Color a, Color b, float t);

// Outline generators. Angles in degrees, counter-clockwise from +x.
Points Ellipse(Vector2 center, Vector2 radii, int count = 48, float rotationDegrees = 0);
Points Star(Vector2 center, int tips, float outer, float inner, float rotationDegrees = 90);
// A closed shape whose radius at angle a is radius(a); sampled `count` times.
template <typename RadiusFn>
Points Polar(Vector2 center, int count, RadiusFn radius) {
  Points pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(count);
    const float r = radius(a);
    pts.push_back(
        {center.x + std::cos(a * engine::kDeg2Rad) * r, center.y + std::sin(a * engine::kDeg2Rad) * r});
  }
  return pts;
}
// Pushes every `every`-th point of an outline outward from `center` by `amount` (of
// its distance) and pulls its neighbours in a little: turns a smooth form spiky.
Points Spiky(const Points& outline, Vector2 center, int every, float amount);
// Points moved by a transform (rotation about the origin, then offset, after scaling).
Points Placed(const Points& outline, Vector2 offset, float rotationDegrees = 0, Vector2 scale = {1, 1});

class Pen {
 public:
  Pen(engine::Canvas& canvas, Color tint) : canvas_(canvas), tint_(tint) {}

  engine::Canvas& Canvas() { return canvas_; }
  Color T(Color c) const { return engine::Tinted(c, tint_); }

  void Circle(Vector2 c, float r, Color col) { canvas_.FillCircle(c, r, T(col)); }
  void Circle(Vector2 c, float r, Color inner, Color outer) { canvas_.FillCircle(c, r, T(inner), T(outer)); }
  void Ellipse(Vector2 c, Vector2 radii, Color col, float degrees = 0);
  // A radial gradient on an ellipse (the centre colour at `c`, the rim colour at the edge).
  void Ellipse(Vector2 c, Vector2 radii, Color inner, Color outer, float degrees = 0);
  void Ring(Vector2 c, float r0, float r1, Color col, float start = 0, float sweep = 360) {
    canvas_.FillRing(c, r0, r1, T(col), start, sweep);
  }
  void Pie(Vector2 c, float r, float start, float sweep, Color col) {
    canvas_.FillPie(c, r, start, sweep, T(col));
  }
  void Rect(const engine::Rect& r, Color col) { canvas_.FillRect(r, T(col)); }
  // Vertical gradient, bottom colour to top colour.
  void Rect(const engine::Rect& r, Color bottom, Color top) {
    canvas_.FillRectGradient(r, T(bottom), T(bottom), T(top), T(top));
  }
  void RoundRect(const engine::Rect& r, float radius, Color col) {
    canvas_.FillRoundedRect(r, radius, T(col));
  }
  // A rounded rectangle with a vertical gradient (bands, so it stays a single shape).
  void RoundRect(const engine::Rect& r, float radius, Color bottom, Color top);
  void Poly(std::span<const Vector2> outline, Color col) { canvas_.FillPolygon(outline, T(col)); }
  // A fan from `center` (which must see the whole outline) shaded from the centre
  // colour to the rim colour: soft radial shading for any star-shaped outline.
  void Fan(Vector2 center, std::span<const Vector2> outline, Color inner, Color outer);
  // A fan shaded by height: `top` at y = yTop, `bottom` at y = yBottom.
  void FanVertical(Vector2 center, std::span<const Vector2> outline, Color bottom, Color top, float yBottom,
                   float yTop);
  void Line(Vector2 a, Vector2 b, float width, Color col, engine::LineCap cap = engine::LineCap::Round);
  void Path(std::span<const Vector2> points, float width, Color col, bool closed = false,
            engine::LineCap cap = engine::LineCap::Round);
  void Arc(Vector2 c, float r, float start, float sweep, float width, Color col,
           engine::LineCap cap = engine::LineCap::Round);

  // Filled outline with a stroke round it (the usual cartoon look).
  void Outlined(std::span<const Vector2> outline, Color fill, Color line, float width);
  // A shaded ball: dark rim, radial body, soft highlight and a shine dot.
  void Ball(Vector2 c, float r, Color base, Color line, float lineWidth);
  // Highlight and shine dot for a rounded body of radius r at c.
  void Shine(Vector2 c, float r, float strength = 1);

  void Push(const engine::Affine2& m) { canvas_.PushTransform(m); }
  void Pop() { canvas_.PopTransform(); }

 private:
  engine::Canvas& canvas_;
  Color tint_;
};

}  // namespace art
