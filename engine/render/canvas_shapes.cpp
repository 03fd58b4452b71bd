/*
 * Turns rectangles, curves, polygons, meshes and strokes into coloured triangles in the canvas's
 * draw list. A shape is first worked out in current units, curves as points that ArcPoints appends
 * to the shared scratch `points_`, so that list is cleared before a new shape. Then BeginItem
 * opens an untextured item, told whether its colours are all opaque, Vertex and Triangle fill it,
 * and EndItem closes it. Input that gives no shape returns before BeginItem, so no item is left
 * open. Simple shapes lean on general ones: rectangles end in FillQuad, lines and arcs in
 * StrokePolyline.
 */
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * kPi;
// How far a miter corner may reach, in half widths, before it is cut short.
constexpr float kMiterLimit = 4.0f;

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1). With y up, this is the left side of a
// direction of travel, which the stroke code relies on.
Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }

}  // namespace

// ---- Shapes -------------------------------------------------------------------------

void Canvas::FillRect(const Rect& rect, Color color) { FillRectGradient(rect, color, color, color, color); }

// The corners go counter-clockwise from the bottom left, so FillQuad cuts the rectangle from
// bottom left to top right.
void Canvas::FillRectGradient(const Rect& r, Color bottomLeft, Color bottomRight, Color topRight,
                              Color topLeft) {
  const std::array<ColorVertex, 4> corners{{{{r.x, r.y}, bottomLeft},
                                            {{r.x + r.width, r.y}, bottomRight},
                                            {{r.x + r.width, r.y + r.height}, topRight},
                                            {{r.x, r.y + r.height}, topLeft}}};
  FillQuad(corners);
}

// Both triangles share the diagonal from corner 0 to corner 2. Colours blend within a triangle, so
// four unlike corners can show a crease along it, and giving the corners from another start moves
// the cut.
void Canvas::FillQuad(std::span<const ColorVertex, 4> corners) {
  // One translucent corner makes the whole quad translucent, since its alpha spreads over the
  // inside.
  BeginItem(nullptr, corners[0].color.a >= 1 && corners[1].color.a >= 1 && corners[2].color.a >= 1 &&
                         corners[3].color.a >= 1);
  const int a = Vertex(corners[0].position, corners[0].color);
  const int b = Vertex(corners[1].position, corners[1].color);
  const int c = Vertex(corners[2].position, corners[2].color);
  const int d = Vertex(corners[3].position, corners[3].color);
  Triangle(a, b, c);
  Triangle(a, c, d);
  EndItem();
}

void Canvas::FillRoundedRect(const Rect& rect, float radius, Color color) {
  // The radius is held to half the shorter side, or opposite corners would overlap: a 100 by 40
  // box asked for radius 30 gets 20 and becomes a pill.
  const float r = std::min({radius, rect.width * 0.5f, rect.height * 0.5f});
  if (r <= 0) {
    FillRect(rect, color);
    return;
  }
  const int n = Segments(r, kPi * 0.5f);
  points_.clear();
  const float x0 = rect.x + r, x1 = rect.x + rect.width - r;
  const float y0 = rect.y + r, y1 = rect.y + rect.height - r;
  // The quarter arcs run counter-clockwise from the bottom of the right side, each starting where
  // a straight edge ends. Those edges need no points of their own: the fan joins the last point of
  // an arc to the first of the next.
  ArcPoints({x1, y0}, {r, r}, -kPi * 0.5f, kPi * 0.5f, n, false);
  ArcPoints({x1, y1}, {r, r}, 0, kPi * 0.5f, n, false);
  ArcPoints({x0, y1}, {r, r}, kPi * 0.5f, kPi * 0.5f, n, false);
  ArcPoints({x0, y0}, {r, r}, kPi, kPi * 0.5f, n, false);
  BeginItem(nullptr, color.a >= 1);
  const int center = Vertex(rect.Center(), color);
  // Read after the centre is added, so it is the index of the first rim vertex. The modulo below
  // joins the last rim point back to it.
  const int first = static_cast<int>(list_->Vertices().size());
  for (const Vector2 p : points_) Vertex(p, color);
  const int count = static_cast<int>(points_.size());
  for (int i = 0; i < count; ++i) Triangle(center, first + i, first + (i + 1) % count);
  EndItem();
}

void Canvas::FillPolygon(std::span<const Vector2> outline, Color color) {
  if (outline.size() < 3) return;
  triangles_.clear();
  // A false result still leaves the triangles that were found, and these are drawn. The warning
  // flag belongs to the canvas, so a bad outline drawn every frame logs once.
  if (!triangulator_.Triangulate(outline, triangles_) && !warnedPolygon_) {
    warnedPolygon_ = true;
    Log::Warning("render: a filled polygon of " + std::to_string(outline.size()) +
                 " points crosses itself; only part of it is drawn (reported once)");
  }
  if (triangles_.empty()) return;
  BeginItem(nullptr, color.a >= 1);
  const int first = static_cast<int>(list_->Vertices().size());
  for (const Vector2 p : outline) Vertex(p, color);
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    // The triangulator's indices count from the start of the outline, while the list holds earlier
    // items too, hence the offset.
    Triangle(first + triangles_[i], first + triangles_[i + 1], first + triangles_[i + 2]);
  }
  EndItem();
}

void Canvas::FillCircle(Vector2 center, float radius, Color inner, Color outer) {
  // Written as a negated test so that a NaN radius is turned away as well as zero and negative
  // ones.
  if (!(radius > 0)) return;
  const int n = Segments(radius, kTwoPi);
  points_.clear();
  ArcPoints(center, {radius, radius}, 0, kTwoPi, n, true);
  BeginItem(nullptr, inner.a >= 1 && outer.a >= 1);
  const int c = Vertex(center, inner);
  const int first = c + 1;
  // ArcPoints gives n + 1 points for n segments, and on a full turn the last repeats the first.
  // Only n are used, and the modulo closes the rim without a doubled vertex.
  for (int i = 0; i < n; ++i) Vertex(points_[static_cast<std::size_t>(i)], outer);
  for (int i = 0; i < n; ++i) Triangle(c, first + i, first + (i + 1) % n);
  EndItem();
}

void Canvas::FillEllipse(Vector2 center, Vector2 radii, Color color) {
  if (!(radii.x > 0) || !(radii.y > 0)) return;
  // The larger radius sets the count, so the long axis is as smooth as a circle of that size.
  const int n = Segments(std::max(radii.x, radii.y), kTwoPi);
  points_.clear();
  ArcPoints(center, radii, 0, kTwoPi, n, true);
  BeginItem(nullptr, color.a >= 1);
  const int c = Vertex(center, color);
  const int first = c + 1;
  for (int i = 0; i < n; ++i) Vertex(points_[static_cast<std::size_t>(i)], color);
  for (int i = 0; i < n; ++i) Triangle(c, first + i, first + (i + 1) % n);
  EndItem();
}

void Canvas::FillPie(Vector2 center, float radius, float startDegrees, float sweepDegrees, Color color) {
  if (!(radius > 0) || sweepDegrees == 0) return;
  // More than a full turn would cover the same area twice and darken a translucent pie, so 450
  // degrees becomes 360. The sign is kept: a negative sweep runs clockwise.
  const float sweep = std::clamp(sweepDegrees, -360.0f, 360.0f) * kDeg2Rad;
  const int n = Segments(radius, sweep);
  points_.clear();
  ArcPoints(center, {radius, radius}, startDegrees * kDeg2Rad, sweep, n, true);
  BeginItem(nullptr, color.a >= 1);
  const int c = Vertex(center, color);
  for (const Vector2 p : points_) Vertex(p, color);
  // n slices need n + 1 rim points, so unlike the full circle nothing wraps here.
  for (int i = 0; i < n; ++i) Triangle(c, c + 1 + i, c + 2 + i);
  EndItem();
}

void Canvas::FillRing(Vector2 center, float innerRadius, float outerRadius, Color color, float startDegrees,
                      float sweepDegrees) {
  const float inner = std::max(innerRadius, 0.0f);
  if (!(outerRadius > inner) || sweepDegrees == 0) return;
  const float sweep = std::clamp(sweepDegrees, -360.0f, 360.0f) * kDeg2Rad;
  const int n = Segments(outerRadius, sweep);
  points_.clear();
  ArcPoints(center, {outerRadius, outerRadius}, startDegrees * kDeg2Rad, sweep, n, true);
  // The inner arc must use the outer one's segment count, so that points of equal index lie at the
  // same angle and pair up.
  ArcPoints(center, {inner, inner}, startDegrees * kDeg2Rad, sweep, n, true);
  BeginItem(nullptr, color.a >= 1);
  const int first = static_cast<int>(list_->Vertices().size());
  for (const Vector2 p : points_) Vertex(p, color);
  // With n = 4 the outer points are 0 to 4 and the inner ones 5 to 9, so the first piece is (0, 1,
  // 6) and (0, 6, 5).
  const int innerFirst = first + n + 1;
  for (int i = 0; i < n; ++i) {
    Triangle(first + i, first + i + 1, innerFirst + i + 1);
    Triangle(first + i, innerFirst + i + 1, innerFirst + i);
  }
  EndItem();
}

void Canvas::DrawMesh(std::span<const ColorVertex> vertices, std::span<const int> indices) {
  if (vertices.size() < 3) return;
  const bool opaque =
      std::all_of(vertices.begin(), vertices.end(), [](const ColorVertex& v) { return v.color.a >= 1; });
  BeginItem(nullptr, opaque);
  const int first = static_cast<int>(list_->Vertices().size());
  for (const ColorVertex& v : vertices) Vertex(v.position, v.color);
  const int n = static_cast<int>(vertices.size());
  if (indices.empty()) {
    for (int i = 0; i + 2 < n; i += 3) Triangle(first + i, first + i + 1, first + i + 2);
  } else {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      // Checked before the offset is added: with `first` at 100, an index of -1 would otherwise
      // pick vertex 99, which belongs to an earlier item.
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
        if (!warnedMesh_) {
          warnedMesh_ = true;
          Log::Warning("render: mesh index out of range (" + std::to_string(n) +
                       " vertices); its triangles are skipped (reported once)");
        }
        continue;
      }
      Triangle(first + a, first + b, first + c);
    }
  }
  EndItem();
}

void Canvas::StrokeLine(Vector2 a, Vector2 b, const StrokeStyle& style) {
  const Vector2 pts[2] = {a, b};
  StrokePolyline(pts, style, false);
}

void Canvas::StrokeArc(Vector2 center, float radius, float startDegrees, float sweepDegrees,
                       const StrokeStyle& style) {
  if (!(radius > 0) || sweepDegrees == 0) return;
  const float sweep = std::clamp(sweepDegrees, -360.0f, 360.0f) * kDeg2Rad;
  const int n = Segments(radius, sweep);
  points_.clear();
  ArcPoints(center, {radius, radius}, startDegrees * kDeg2Rad, sweep, n, false);
  const bool full = std::fabs(sweepDegrees) >= 360.0f;
  // The last point of a full turn repeats the first, but rounding may leave them further apart
  // than StrokePolyline's own test allows. Removed here, the seam becomes an ordinary join.
  if (full) points_.pop_back();
  // StrokePolyline works on path_, so the arc may live in points_.
  StrokePolyline(points_, style, full);
}

// Builds a strip with a left and a right vertex per point, offset along the join's miter, then
// adds round caps to the same item.
void Canvas::StrokePolyline(std::span<const Vector2> points, const StrokeStyle& style, bool closed) {
  // Drop repeated points: they have no direction.
  path_.clear();
  for (const Vector2 p : points) {
    // Compared with the last point kept, not the last one given, so a run of tiny steps still
    // counts once it adds up to a millionth of a unit.
    if (path_.empty() || (p - path_.back()).SqrLength() > 1e-12f) path_.push_back(p);
  }
  if (closed && path_.size() > 2 && (path_.front() - path_.back()).SqrLength() <= 1e-12f) path_.pop_back();
  const std::size_t n = path_.size();
  // A path whose points all coincide draws nothing, not even a dot with round caps.
  if (n < 2 || !(style.width > 0)) return;
  // Closing two points would run back over the same segment; left open, the line also keeps its
  // caps.
  if (n < 3) closed = false;

  // Fraction of the length at each point, for tapering and gradients.
  along_.resize(n);
  along_[0] = 0;
  for (std::size_t i = 1; i < n; ++i) along_[i] = along_[i - 1] + Vector2::Distance(path_[i - 1], path_[i]);
  // The closing segment is not part of the length. On a closed unit square the corners lie at 0,
  // 1, 2 and 3 of 3, and the last side blends back from the end width and colour to the start's.
  const float total = along_[n - 1] > 0 ? along_[n - 1] : 1.0f;
  const float endWidth = style.endWidth >= 0 ? style.endWidth : style.width;
  const auto halfWidth = [&](std::size_t i) {
    return math::Lerp(style.width, endWidth, along_[i] / total) * 0.5f;
  };
  const auto colorAt = [&](std::size_t i) {
    return style.gradient ? Color::Lerp(style.color, style.endColor, along_[i] / total) : style.color;
  };
  const auto direction = [&](std::size_t from, std::size_t to) {
    return (path_[to] - path_[from]).Normalized();
  };

  BeginItem(nullptr, style.color.a >= 1 && (!style.gradient || style.endColor.a >= 1));
  const int first = static_cast<int>(list_->Vertices().size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    // An open end borrows the direction of its only segment, so both normals agree and the end is
    // cut square.
    const Vector2 dIn = hasPrev ? direction(i == 0 ? n - 1 : i - 1, i) : direction(i, i + 1);
    const Vector2 dOut = hasNext ? direction(i, i + 1 == n ? 0 : i + 1) : dIn;
    const Vector2 nIn = Perp(dIn), nOut = Perp(dOut);
    Vector2 miter = (nIn + nOut).Normalized();
    float scale = 1.0f;
    if (miter.SqrLength() < 0.5f) {
      miter = nOut;  // the path turns straight back
    } else {
      // A miter reaches 1 / cos(half the turn) half widths: about 1.41 for a right angle. Past a
      // turn of roughly 151 degrees the limit of 4 holds, and the stroke thins at the corner
      // instead of throwing a long spike.
      scale = std::min(1.0f / std::max(Vector2::Dot(miter, nOut), 1e-3f), kMiterLimit);
    }
    Vector2 p = path_[i];
    const float hw = halfWidth(i);
    if (style.cap == LineCap::Square && !closed) {
      if (i == 0) p -= dOut * hw;
      if (i + 1 == n) p += dIn * hw;
    }
    const Color c = colorAt(i);
    Vertex(p + miter * (hw * scale), c);
    Vertex(p - miter * (hw * scale), c);
  }
  const int segments = static_cast<int>(closed ? n : n - 1);
  for (int s = 0; s < segments; ++s) {
    const int a = first + 2 * s;
    // The modulo matters only when closed: with 4 points, segment 3 joins vertices 6 and 7 to 0
    // and 1.
    const int b = first + 2 * ((s + 1) % static_cast<int>(n));
    Triangle(a, a + 1, b + 1);
    Triangle(a, b + 1, b);
  }
  if (style.cap == LineCap::Round && !closed) {
    // Half discs on the ends, fanned from the end points.
    const auto cap = [&](std::size_t i, Vector2 outward) {
      const float hw = halfWidth(i);
      const Vector2 side = Perp(outward);  // from the right edge round to the left
      const int k = Segments(hw, kPi);
      const Color c = colorAt(i);
      const int center = Vertex(path_[i], c);
      int prev = Vertex(path_[i] - side * hw, c);
      for (int j = 1; j <= k; ++j) {
        const float t = kPi * static_cast<float>(j) / static_cast<float>(k);
        // At t = 0 this is the right edge, at half way the tip, at the end the left edge. The half
        // disc only touches the strip's straight end, so a translucent stroke is not doubled
        // there.
        const int next = Vertex(path_[i] + (outward * std::sin(t) - side * std::cos(t)) * hw, c);
        Triangle(center, prev, next);
        prev = next;
      }
    };
    // Outward at the start is against the first segment, hence the minus.
    cap(0, -direction(0, 1));
    cap(n - 1, direction(n - 2, n - 1));
  }
  EndItem();
}

}  // namespace engine
