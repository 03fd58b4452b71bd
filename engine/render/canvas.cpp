#include "engine/render/canvas.h"

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_pictures.h"
#include "engine/render/text_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * kPi;
// How far a miter corner may reach, in half widths, before it is cut short.
constexpr float kMiterLimit = 4.0f;
constexpr int kMaxSegments = 1024;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); }

Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }

std::string& DefaultFontSlot() {
  static std::string path = kDefaultFontPath;
  return path;
}

}  // namespace

void SetDefaultFontPath(std::string path) { DefaultFontSlot() = std::move(path); }

namespace {
bool& PicturesSlot() {
  static bool on = true;
  return on;
}
}  // namespace

void SetPicturesByDefault(bool on) { PicturesSlot() = on; }
bool PicturesByDefault() { return PicturesSlot(); }
const std::string& DefaultFontPath() { return DefaultFontSlot(); }

// A text box laid out in current units.
struct Canvas::Placed {
  const TextImage* image = nullptr;
  float unitsPerTexel = 0;
  Vector2 size;  // fill box in current units
};

Canvas::Canvas(RenderTarget& target, const CanvasDef& def)
    : target_(target),
      def_(def),
      list_(std::make_unique<DrawList>()),
      text_(std::make_unique<TextCache>(target.Renderer(), def.fontPath, def.fontFace,
                                        TextCache::Limits{def.textCacheEntries, def.textCacheBytes})),
      pictures_(std::make_unique<PictureCache>(target.Renderer())) {
  SDL_RendererInfo info{};
  softwareRenderer_ = target.Renderer() != nullptr && SDL_GetRendererInfo(target.Renderer(), &info) == 0 &&
                      std::string_view(info.name) == "software";
  if (def_.pictures && target.Renderer() != nullptr) {
    SpritePictures::Limits limits;
    limits.budgetPixels = def_.pictureBudgetPixels;
    if (softwareRenderer_) {
      // An off-screen surface keeps its size: pages no larger than it needs (a trail
      // picture's canvas would otherwise hold 16 MB of page for a 192x192 picture).
      int side = 256;
      while (side < std::max(target.Width(), target.Height()) && side < limits.atlas.pageSize) side *= 2;
      limits.atlas.pageSize = side;
    }
    sprites_ = std::make_unique<SpritePictures>(target.Renderer(), limits);
  }
  def_.curveTolerancePx = std::max(def_.curveTolerancePx, 0.01f);
  model_.push_back(Affine2::Identity());
  FitArea();
  UpdateMatrix();
}

Canvas::~Canvas() = default;

// ---- Frame --------------------------------------------------------------------------

void Canvas::FitArea() {
  area_ = FitPlayArea(target_.Width(), target_.Height(), def_.maxAspect);
  width_ = area_.width;
  height_ = area_.height;
}

void Canvas::BeginFrame(Color clearColor) {
  FitArea();
  clear_ = clearColor;
  list_->Reset();
  space_ = Space::World;
  layer_ = order_ = 0;
  opacity_ = 1;
  model_.resize(1);
  model_[0] = Affine2::Identity();
  clipPlanes_.clear();
  clipMarks_.clear();
  fillActive_ = fillEmpty_ = false;
  fillRegionCount_ = 0;
  UpdateMatrix();
  UpdateRegions();
  drawnAsPicture_ = drawnAsShapes_ = 0;
  madeBefore_ = sprites_ ? sprites_->MadeCount() : 0;
  if (sprites_)
    sprites_->BeginFrame(SpriteLibrary::Generation(), framesBegun_ == 0 && def_.firstFrameAsShapes);
  ++framesBegun_;
  plainUv_ = {};
  whitePage_ = sprites_ && !softwareRenderer_ ? sprites_->WhitePage(plainUv_) : nullptr;
}

void Canvas::EndFrame() {
  assert(model_.size() == 1 && "Canvas::EndFrame: a PushTransform has no PopTransform");
  assert(clipMarks_.empty() && "Canvas::EndFrame: a PushClipRect has no PopClipRect");
  assert(!fillActive_ && "Canvas::EndFrame: a BeginFill has no EndFill");
  SDL_Renderer* renderer = target_.Renderer();
  list_->Build();
  stats_ = {};
  stats_.items = list_->ItemCount();
  stats_.batches = list_->Batches().size();
  stats_.triangles = list_->TriangleCount();
  stats_.vertices = list_->Vertices().size();
  stats_.filledPixels = list_->FilledArea();
  stats_.pictured = drawnAsPicture_;
  stats_.asShapes = drawnAsShapes_;
  stats_.picturesMade = sprites_ ? sprites_->MadeCount() - madeBefore_ : 0;
  if (renderer == nullptr) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const bool column = area_.width != target_.Width() || area_.height != target_.Height();
  if (column) {
    // SDL_RenderClear ignores the viewport: clear to the bars, then fill the column.
    const Color bar = def_.barColor;
    SDL_SetRenderDrawColor(renderer, ToByte(bar.r), ToByte(bar.g), ToByte(bar.b), 255);
    SDL_RenderClear(renderer);
    const SDL_Rect viewport{area_.x, area_.y, area_.width, area_.height};
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_SetRenderDrawColor(renderer, ToByte(clear_.r), ToByte(clear_.g), ToByte(clear_.b), ToByte(clear_.a));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);  // as a clear would
    SDL_RenderFillRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawColor(renderer, ToByte(clear_.r), ToByte(clear_.g), ToByte(clear_.b), ToByte(clear_.a));
    SDL_RenderClear(renderer);
  }
  stats_.failedCalls = list_->Submit(renderer);
  if (column) SDL_RenderSetViewport(renderer, nullptr);
  if (stats_.failedCalls > 0) {
    Log::Warning("render: " + std::to_string(stats_.failedCalls) +
                 " SDL_RenderGeometry calls failed: " + SDL_GetError());
  }
  text_->EndFrame();
  pictures_->EndFrame();
  if (sprites_) sprites_->EndFrame();
}

// ---- State --------------------------------------------------------------------------

void Canvas::SetCamera(const OrthoCamera& camera) {
  camera_ = camera;
  UpdateMatrix();
}

void Canvas::SetSpace(Space space) {
  space_ = space;
  UpdateMatrix();
}

void Canvas::SetSorting(int layer, int order) {
  layer_ = layer;
  order_ = order;
}

void Canvas::PushTransform(const Affine2& local) {
  model_.push_back(model_.back() * local);
  UpdateMatrix();
}

void Canvas::PopTransform() {
  assert(model_.size() > 1 && "Canvas::PopTransform without a matching PushTransform");
  if (model_.size() > 1) model_.pop_back();
  UpdateMatrix();
}

float Canvas::CanvasScale() const {
  const float refW = std::max(def_.referenceResolution.x, 1.0f);
  const float refH = std::max(def_.referenceResolution.y, 1.0f);
  if (width_ <= 0 || height_ <= 0) return 1.0f;
  const float m = math::Clamp01(def_.matchWidthOrHeight);
  const float logW = std::log2(static_cast<float>(width_) / refW);
  const float logH = std::log2(static_cast<float>(height_) / refH);
  return std::exp2(logW + (logH - logW) * m);
}

void Canvas::UpdateMatrix() {
  if (capturing_) {
    matrix_ = captureView_ * model_.back();
    return;
  }
  Affine2 view;
  switch (space_) {
    case Space::World:
      view = camera_.WorldToPixels(width_, height_);
      break;
    case Space::Pixels:
      view = {1, 0, 0, -1, 0, static_cast<float>(height_)};
      break;
    case Space::CanvasUnits: {
      const float s = CanvasScale();
      view = {s, 0, 0, -s, 0, static_cast<float>(height_)};
      break;
    }
  }
  matrix_ = view * model_.back();
}

HalfPlane Canvas::PlaneThrough(Vector2 p, Vector2 q, Vector2 inside) const {
  const Vector2 a = matrix_.Apply(p), b = matrix_.Apply(q), in = matrix_.Apply(inside);
  HalfPlane plane{-(b.y - a.y), b.x - a.x, 0};
  plane.d = -(plane.nx * a.x + plane.ny * a.y);
  if (plane.nx * in.x + plane.ny * in.y + plane.d < 0) plane = {-plane.nx, -plane.ny, -plane.d};
  return plane;
}

void Canvas::PushClipRect(const Rect& rect) {
  clipMarks_.push_back(clipPlanes_.size());
  if (rect.width <= 0 || rect.height <= 0) {
    clipPlanes_.push_back({0, 0, -1});  // keeps nothing
  } else {
    const Vector2 c = rect.Center();
    const Vector2 bl{rect.x, rect.y}, br{rect.x + rect.width, rect.y};
    const Vector2 tr{rect.x + rect.width, rect.y + rect.height}, tl{rect.x, rect.y + rect.height};
    clipPlanes_.push_back(PlaneThrough(bl, br, c));
    clipPlanes_.push_back(PlaneThrough(br, tr, c));
    clipPlanes_.push_back(PlaneThrough(tr, tl, c));
    clipPlanes_.push_back(PlaneThrough(tl, bl, c));
  }
  UpdateRegions();
}

void Canvas::PopClipRect() {
  assert(!clipMarks_.empty() && "Canvas::PopClipRect without a matching PushClipRect");
  if (clipMarks_.empty()) return;
  clipPlanes_.resize(clipMarks_.back());
  clipMarks_.pop_back();
  UpdateRegions();
}

void Canvas::BeginFill(const FillMask& mask) {
  assert(!fillActive_ && "Canvas::BeginFill: fills do not nest; call EndFill first");
  fillActive_ = true;
  fillEmpty_ = false;
  fillRegionCount_ = 0;
  const float amount = std::isfinite(mask.amount) ? math::Clamp01(mask.amount) : 0.0f;
  const Rect& r = mask.bounds;
  if (amount <= 0 || r.width <= 0 || r.height <= 0) {
    fillEmpty_ = true;
  } else if (amount < 1) {
    switch (mask.method) {
      case FillMethod::Horizontal: {
        const float cut = r.x + r.width * amount;
        fillRegions_[0].planes[0] =
            PlaneThrough({cut, r.y}, {cut, r.y + r.height}, {r.x, r.y + r.height * 0.5f});
        fillRegions_[0].count = 1;
        fillRegionCount_ = 1;
        break;
      }
      case FillMethod::Vertical: {
        const float cut = r.y + r.height * amount;
        fillRegions_[0].planes[0] =
            PlaneThrough({r.x, cut}, {r.x + r.width, cut}, {r.x + r.width * 0.5f, r.y});
        fillRegions_[0].count = 1;
        fillRegionCount_ = 1;
        break;
      }
      case FillMethod::Radial360: {
        // Angles run clockwise from the top and are stretched to the bounds, so an
        // eighth always reaches the top-right corner whatever the aspect.
        const Vector2 c = r.Center();
        const Vector2 half{r.width * 0.5f, r.height * 0.5f};
        const auto dir = [&](float turns) {
          const float a = turns * kTwoPi;
          return Vector2{std::sin(a) * half.x, std::cos(a) * half.y};
        };
        // The wedge from `from` clockwise to `to` (at most half a turn) is convex.
        const auto wedge = [&](ClipRegion& region, float from, float to) {
          region.planes[0] = PlaneThrough(c, c + dir(from), c + dir(from + 0.25f));
          region.planes[1] = PlaneThrough(c, c + dir(to), c + dir(to - 0.25f));
          region.count = 2;
        };
        if (amount <= 0.5f) {
          wedge(fillRegions_[0], 0, amount);
          fillRegionCount_ = 1;
        } else {
          wedge(fillRegions_[0], 0, 0.5f);
          wedge(fillRegions_[1], 0.5f, amount);
          fillRegionCount_ = 2;
        }
        break;
      }
    }
  }
  UpdateRegions();
}

void Canvas::EndFill() {
  assert(fillActive_ && "Canvas::EndFill without a matching BeginFill");
  fillActive_ = fillEmpty_ = false;
  fillRegionCount_ = 0;
  UpdateRegions();
}

void Canvas::UpdateRegions() {
  regionCount_ = 0;
  const int base = static_cast<int>(clipPlanes_.size());
  const auto seed = [&](ClipRegion& region) {
    region.count = 0;
    for (int i = 0; i < base && region.count < ClipRegion::kMaxPlanes; ++i)
      region.planes[region.count++] = clipPlanes_[i];
  };
  assert(base + 2 <= ClipRegion::kMaxPlanes && "Canvas: clip rectangles nest at most two deep");
  if (fillRegionCount_ > 0) {
    for (int r = 0; r < fillRegionCount_; ++r) {
      ClipRegion& region = regions_[r];
      seed(region);
      for (int i = 0; i < fillRegions_[r].count && region.count < ClipRegion::kMaxPlanes; ++i) {
        region.planes[region.count++] = fillRegions_[r].planes[i];
      }
    }
    regionCount_ = fillRegionCount_;
  } else if (base > 0) {
    seed(regions_[0]);
    regionCount_ = 1;
  }
}

// ---- Emission -----------------------------------------------------------------------

void Canvas::BeginItem(SDL_Texture* texture, bool opaque, std::int8_t filter) {
  if (texture == nullptr && whitePage_ != nullptr) {
    // Plain shapes on a GL target sample the picture page's white texels, so they join the
    // pictures' draw calls instead of splitting them (blending costs such a target little).
    texture = whitePage_;
    opaque = false;
    filter = DrawList::kAny;
  }
  list_->Begin(layer_, order_, texture, !opaque || opacity_ < 1.0f, filter);
  mark_ = list_->IndexMark();
}

void Canvas::EndItem() {
  if (fillEmpty_) {
    list_->TruncateTo(mark_);
  } else if (regionCount_ > 0) {
    list_->ClipSince(mark_,
                     std::span<const ClipRegion>(regions_.data(), static_cast<std::size_t>(regionCount_)));
  }
}

int Canvas::Vertex(Vector2 local, Color color) { return Vertex(local, color, plainUv_); }

int Canvas::Vertex(Vector2 local, Color color, Vector2 uv) {
  const Vector2 p = matrix_.Apply(local);
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * opacity_)};
  v.tex_coord = {uv.x, uv.y};
  return list_->AddVertex(v);
}

int Canvas::PixelVertex(Vector2 p, Color color, Vector2 uv) {
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * opacity_)};
  v.tex_coord = {uv.x, uv.y};
  return list_->AddVertex(v);
}

void Canvas::Triangle(int a, int b, int c) { list_->AddTriangle(a, b, c); }

int Canvas::Segments(float radius, float sweepRadians) const {
  const float rPx = std::fabs(radius) * matrix_.MaxScale();
  const float sweep = std::fabs(sweepRadians);
  const float tol = def_.curveTolerancePx;
  // The angle one chord may span so that its middle stays within tol of the curve.
  const float step = rPx > tol ? 2.0f * std::acos(1.0f - tol / rPx) : kPi * 0.5f;
  const int minimum = std::max(1, static_cast<int>(std::ceil(sweep / kTwoPi * 8.0f)));
  const float wanted = std::ceil(sweep / std::max(step, 1e-4f));
  return std::clamp(static_cast<int>(std::min(wanted, static_cast<float>(kMaxSegments))), minimum,
                    kMaxSegments);
}

void Canvas::ArcPoints(Vector2 center, Vector2 radii, float startRadians, float sweepRadians, int segments,
                       bool keepArea) {
  const float step = sweepRadians / static_cast<float>(segments);
  // Chords cut inside the curve; pushing the corners out a little keeps the filled
  // area equal to the true one, so coverage does not shrink on small shapes.
  const float a = std::fabs(step);
  const float grow = keepArea && a > 1e-4f ? std::sqrt(a / std::sin(a)) : 1.0f;
  for (int i = 0; i <= segments; ++i) {
    const float t = startRadians + step * static_cast<float>(i);
    points_.push_back({center.x + std::cos(t) * radii.x * grow, center.y + std::sin(t) * radii.y * grow});
  }
}

// ---- Shapes -------------------------------------------------------------------------

void Canvas::FillRect(const Rect& rect, Color color) { FillRectGradient(rect, color, color, color, color); }

void Canvas::FillRectGradient(const Rect& r, Color bottomLeft, Color bottomRight, Color topRight,
                              Color topLeft) {
  const std::array<ColorVertex, 4> corners{{{{r.x, r.y}, bottomLeft},
                                            {{r.x + r.width, r.y}, bottomRight},
                                            {{r.x + r.width, r.y + r.height}, topRight},
                                            {{r.x, r.y + r.height}, topLeft}}};
  FillQuad(corners);
}

void Canvas::FillQuad(std::span<const ColorVertex, 4> corners) {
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
  const float r = std::min({radius, rect.width * 0.5f, rect.height * 0.5f});
  if (r <= 0) {
    FillRect(rect, color);
    return;
  }
  const int n = Segments(r, kPi * 0.5f);
  points_.clear();
  const float x0 = rect.x + r, x1 = rect.x + rect.width - r;
  const float y0 = rect.y + r, y1 = rect.y + rect.height - r;
  ArcPoints({x1, y0}, {r, r}, -kPi * 0.5f, kPi * 0.5f, n, false);
  ArcPoints({x1, y1}, {r, r}, 0, kPi * 0.5f, n, false);
  ArcPoints({x0, y1}, {r, r}, kPi * 0.5f, kPi * 0.5f, n, false);
  ArcPoints({x0, y0}, {r, r}, kPi, kPi * 0.5f, n, false);
  BeginItem(nullptr, color.a >= 1);
  const int center = Vertex(rect.Center(), color);
  const int first = static_cast<int>(list_->Vertices().size());
  for (const Vector2 p : points_) Vertex(p, color);
  const int count = static_cast<int>(points_.size());
  for (int i = 0; i < count; ++i) Triangle(center, first + i, first + (i + 1) % count);
  EndItem();
}

void Canvas::FillPolygon(std::span<const Vector2> outline, Color color) {
  if (outline.size() < 3) return;
  triangles_.clear();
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
    Triangle(first + triangles_[i], first + triangles_[i + 1], first + triangles_[i + 2]);
  }
  EndItem();
}

void Canvas::FillCircle(Vector2 center, float radius, Color inner, Color outer) {
  if (!(radius > 0)) return;
  const int n = Segments(radius, kTwoPi);
  points_.clear();
  ArcPoints(center, {radius, radius}, 0, kTwoPi, n, true);
  BeginItem(nullptr, inner.a >= 1 && outer.a >= 1);
  const int c = Vertex(center, inner);
  const int first = c + 1;
  for (int i = 0; i < n; ++i) Vertex(points_[static_cast<std::size_t>(i)], outer);
  for (int i = 0; i < n; ++i) Triangle(c, first + i, first + (i + 1) % n);
  EndItem();
}

void Canvas::FillEllipse(Vector2 center, Vector2 radii, Color color) {
  if (!(radii.x > 0) || !(radii.y > 0)) return;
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
  const float sweep = std::clamp(sweepDegrees, -360.0f, 360.0f) * kDeg2Rad;
  const int n = Segments(radius, sweep);
  points_.clear();
  ArcPoints(center, {radius, radius}, startDegrees * kDeg2Rad, sweep, n, true);
  BeginItem(nullptr, color.a >= 1);
  const int c = Vertex(center, color);
  for (const Vector2 p : points_) Vertex(p, color);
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
  ArcPoints(center, {inner, inner}, startDegrees * kDeg2Rad, sweep, n, true);
  BeginItem(nullptr, color.a >= 1);
  const int first = static_cast<int>(list_->Vertices().size());
  for (const Vector2 p : points_) Vertex(p, color);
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
  if (full) points_.pop_back();
  // StrokePolyline works on path_, so the arc may live in points_.
  StrokePolyline(points_, style, full);
}

void Canvas::StrokePolyline(std::span<const Vector2> points, const StrokeStyle& style, bool closed) {
  // Drop repeated points: they have no direction.
  path_.clear();
  for (const Vector2 p : points) {
    if (path_.empty() || (p - path_.back()).SqrLength() > 1e-12f) path_.push_back(p);
  }
  if (closed && path_.size() > 2 && (path_.front() - path_.back()).SqrLength() <= 1e-12f) path_.pop_back();
  const std::size_t n = path_.size();
  if (n < 2 || !(style.width > 0)) return;
  if (n < 3) closed = false;

  // Fraction of the length at each point, for tapering and gradients.
  along_.resize(n);
  along_[0] = 0;
  for (std::size_t i = 1; i < n; ++i) along_[i] = along_[i - 1] + Vector2::Distance(path_[i - 1], path_[i]);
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
    const Vector2 dIn = hasPrev ? direction(i == 0 ? n - 1 : i - 1, i) : direction(i, i + 1);
    const Vector2 dOut = hasNext ? direction(i, i + 1 == n ? 0 : i + 1) : dIn;
    const Vector2 nIn = Perp(dIn), nOut = Perp(dOut);
    Vector2 miter = (nIn + nOut).Normalized();
    float scale = 1.0f;
    if (miter.SqrLength() < 0.5f) {
      miter = nOut;  // the path turns straight back
    } else {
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
        const int next = Vertex(path_[i] + (outward * std::sin(t) - side * std::cos(t)) * hw, c);
        Triangle(center, prev, next);
        prev = next;
      }
    };
    cap(0, -direction(0, 1));
    cap(n - 1, direction(n - 2, n - 1));
  }
  EndItem();
}

void Canvas::FillScreen(Color color) {
  list_->Begin(layer_, order_, nullptr, color.a < 1 || opacity_ < 1);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * opacity_)};
  const int a = list_->AddVertex({{0, 0}, c, {0, 0}});
  const int b = list_->AddVertex({{w, 0}, c, {0, 0}});
  const int d = list_->AddVertex({{w, h}, c, {0, 0}});
  const int e = list_->AddVertex({{0, h}, c, {0, 0}});
  list_->AddTriangle(a, b, d);
  list_->AddTriangle(a, d, e);
}

// ---- Pictures -----------------------------------------------------------------------

void Canvas::DrawPicture(const RgbaImage& picture, std::uint64_t version, const Rect& rect, Color tint) {
  if (picture.Empty() || tint.a <= 0.001f) return;
  SDL_Texture* texture = pictures_->Get(picture, version);
  if (texture == nullptr) return;
  TexturedQuad(texture, {rect.x, rect.y + rect.height}, {rect.width, rect.height}, tint);
}

// ---- Sprites ------------------------------------------------------------------------

void Canvas::DrawSprite(std::string_view name, const SpriteArgs& args, bool anySize) {
  const SpriteEntry* entry = SpriteLibrary::Find(name);
  if (entry == nullptr) {
    SpriteLibrary::DrawMissing(name, *this, args);
    return;
  }
  if (entry->moving || sprites_ == nullptr || capturing_) {
    entry->draw(*this, args);
    return;
  }
  struct Context {
    const SpriteEntry* entry;
    const SpriteArgs* args;
  } context{entry, &args};
  DrawPictured(entry, args.half, args.tint,
               {[](void* c, Canvas& canvas, Color tint) {
                  const Context& ctx = *static_cast<const Context*>(c);
                  SpriteArgs a = *ctx.args;
                  a.tint = tint;
                  ctx.entry->draw(canvas, a);
                },
                &context},
               0, anySize);
}

void Canvas::DrawPictured(const void* source, Vector2 half, Color tint, PictureDraw draw, std::uint32_t tag,
                          bool anySize) {
  if (draw.draw == nullptr) return;
  if (sprites_ == nullptr || capturing_ || !DrawFromPicture(source, half, tint, draw, tag, anySize)) {
    if (sprites_ != nullptr && !capturing_) ++drawnAsShapes_;
    draw.draw(draw.context, *this, tint);
  }
}

bool Canvas::DrawFromPicture(const void* source, Vector2 half, Color tint, PictureDraw draw,
                             std::uint32_t tag, bool anySize) {
  if (fillEmpty_) return true;  // nothing of it would show
  // The stretch of the box's axes on the target; the rest (turn, mirror, shear) is the quad's.
  float sx = std::hypot(matrix_.a, matrix_.b), sy = std::hypot(matrix_.c, matrix_.d);
  // Half an octave up or down from the stretch shown: a little soft or a little sharp.
  const auto onGrid = [&] {
    sx = std::exp2(std::round(std::log2(sx) * 2.0f) * 0.5f);
    sy = std::exp2(std::round(std::log2(sy) * 2.0f) * 0.5f);
  };
  if (anySize && sx > 1e-4f && sy > 1e-4f && std::isfinite(sx) && std::isfinite(sy)) onGrid();
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(half.x) || !std::isfinite(half.y))
    return false;
  // Squashed flat (a banner waiting at scale 0): every triangle would be dropped as flat.
  if (sx <= 1e-4f || sy <= 1e-4f) return true;
  // SDL's software renderer (2.26) can crash on a textured triangle that is not half of an
  // upright rectangle: there a turned or clipped picture is drawn as shapes.
  if (softwareRenderer_ && (std::fabs(matrix_.b) > 1e-6f || std::fabs(matrix_.c) > 1e-6f || matrix_.a <= 0 ||
                            matrix_.d >= 0 || regionCount_ > 0)) {
    return false;
  }
  const SpritePictures::Key key{source, half.x, half.y, tag};
  const SpritePictures::Picture* picture = sprites_->Find(key, sx, sy);
  if (picture == nullptr && !anySize && sprites_->Known(key)) {
    // Shown at another stretch before: it is being stretched (a squash of its bone, a
    // growing button), so it takes pictures on the half-octave grid from now on instead of
    // a new one every frame.
    onGrid();
    picture = sprites_->Find(key, sx, sy);
  }
  if (picture == nullptr) {
    const double estimate = (2.0 * std::fabs(half.x) * sx + 4.0) * (2.0 * std::fabs(half.y) * sy + 4.0);
    if (!sprites_->Spend(estimate)) return false;
    // Draw it into the list in the picture's own pixels, y down, the box's centre at the
    // same fraction of a pixel as on the target when the box is upright, so a picture that
    // stays put lands texel on pixel; then take those triangles out of the frame again.
    Vector2 centre{0, 0};
    if (std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f) {
      centre = {matrix_.tx - std::floor(matrix_.tx), matrix_.ty - std::floor(matrix_.ty)};
    }
    const std::vector<Affine2> savedModel = model_;
    const std::vector<HalfPlane> savedPlanes = clipPlanes_;
    const std::vector<std::size_t> savedMarks = clipMarks_;
    const bool savedFill = fillActive_, savedEmpty = fillEmpty_;
    const auto savedFillRegions = fillRegions_;
    const int savedFillCount = fillRegionCount_;
    const float savedOpacity = opacity_;
    SDL_Texture* const savedWhite = whitePage_;
    const Vector2 savedUv = plainUv_;
    whitePage_ = nullptr;  // the maker draws plain shapes as they are
    plainUv_ = {};
    capturing_ = true;
    captureView_ = {sx, 0, 0, -sy, centre.x, centre.y};
    model_.assign(1, Affine2::Identity());
    clipPlanes_.clear();
    clipMarks_.clear();
    fillActive_ = fillEmpty_ = false;
    fillRegionCount_ = 0;
    opacity_ = 1;
    UpdateMatrix();
    UpdateRegions();
    const DrawList::Mark mark = list_->MarkNow();
    draw.draw(draw.context, *this, Color::white());
    std::vector<DrawList::Run> runs;
    list_->RunsSince(mark, runs);
    const bool plain =
        std::none_of(runs.begin(), runs.end(), [](const DrawList::Run& r) { return r.texture; });
    picture = plain ? sprites_->Make(key, sx, sy, centre, *list_, mark) : sprites_->MarkShapes(key, sx, sy);
    list_->Rollback(mark);
    capturing_ = false;
    model_ = savedModel;
    clipPlanes_ = savedPlanes;
    clipMarks_ = savedMarks;
    fillActive_ = savedFill;
    fillEmpty_ = savedEmpty;
    fillRegions_ = savedFillRegions;
    fillRegionCount_ = savedFillCount;
    opacity_ = savedOpacity;
    whitePage_ = savedWhite;
    plainUv_ = savedUv;
    UpdateMatrix();
    UpdateRegions();
    if (picture == nullptr) return false;
  }
  if (picture->shapes) return false;
  ++drawnAsPicture_;
  PictureQuad(picture, tint);
  return true;
}

void Canvas::PictureQuad(const void* p, Color tint) {
  const auto& picture = *static_cast<const SpritePictures::Picture*>(p);
  const PictureAtlas::Slot& slot = picture.slot;
  if (slot.texture == nullptr || tint.a <= 0.001f) return;
  // Texel (u, v) of the picture is the point ((u - origin.x) / sx, -(v - origin.y) / sy)
  // of the box's units.
  // Upright and at the stretch it was made at: land texels on pixels, as sharp as shapes,
  // and sample them as they are (much cheaper than filtering on a software GL); an opaque
  // picture drawn so needs no blending either, and leaves out its transparent border.
  const float sx = std::hypot(matrix_.a, matrix_.b), sy = std::hypot(matrix_.c, matrix_.d);
  const bool exact = std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f && matrix_.a > 0 &&
                     matrix_.d < 0 && std::fabs(sx - picture.scaleX) < 1e-3f * sx &&
                     std::fabs(sy - picture.scaleY) < 1e-3f * sy;
  const bool solid = exact && picture.opaque && tint.a >= 1 && opacity_ >= 1;
  const float inset = solid ? static_cast<float>(SpritePictures::kBorder) : 0.0f;
  const float w = static_cast<float>(slot.width), h = static_cast<float>(slot.height);
  const auto local = [&](float u, float v) {
    return Vector2{(u - picture.origin.x) / picture.scaleX, -(v - picture.origin.y) / picture.scaleY};
  };
  Vector2 corners[4] = {matrix_.Apply(local(inset, inset)), matrix_.Apply(local(w - inset, inset)),
                        matrix_.Apply(local(w - inset, h - inset)), matrix_.Apply(local(inset, h - inset))};
  if (exact) {
    const Vector2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
    for (Vector2& c : corners) c += snap;
  }
  const float pw = static_cast<float>(slot.pageWidth), ph = static_cast<float>(slot.pageHeight);
  const float u0 = (static_cast<float>(slot.x) + inset) / pw, v0 = (static_cast<float>(slot.y) + inset) / ph;
  const float u1 = (static_cast<float>(slot.x + slot.width) - inset) / pw;
  const float v1 = (static_cast<float>(slot.y + slot.height) - inset) / ph;
  const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  BeginItem(slot.texture, solid, exact ? DrawList::kNearest : DrawList::kLinear);
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = PixelVertex(corners[i], tint, uv[i]);
  Triangle(v[0], v[1], v[2]);
  Triangle(v[0], v[2], v[3]);
  EndItem();
}

// ---- Text ---------------------------------------------------------------------------

bool Canvas::PlaceText(std::string_view utf8, const TextStyle& style, Placed& placed) {
  const float pxPerUnit = matrix_.AreaScale();
  if (utf8.empty() || !(style.size > 0) || !(pxPerUnit > 0)) return false;
  // Rasterise at the size the text will cover on the target, so it stays sharp under
  // any camera or canvas scale; beyond the raster limit the quad is stretched instead.
  const int px =
      std::clamp(static_cast<int>(std::lround(style.size * pxPerUnit)), 1, TextCache::kMaxPixelSize);
  placed.unitsPerTexel = style.size / static_cast<float>(px);
  const int wrapPx = style.wrapWidth > 0
                         ? std::max(1, static_cast<int>(std::lround(style.wrapWidth / placed.unitsPerTexel)))
                         : 0;
  const int outlinePx =
      style.outlineWidth > 0
          ? std::max(1, static_cast<int>(std::lround(style.outlineWidth / placed.unitsPerTexel)))
          : 0;
  placed.image = text_->Get(utf8, px, outlinePx, wrapPx, style.hAlign);
  if (placed.image == nullptr) return false;
  placed.size = {placed.image->width * placed.unitsPerTexel, placed.image->height * placed.unitsPerTexel};
  return true;
}

void Canvas::TexturedQuad(SDL_Texture* texture, Vector2 topLeft, Vector2 size, Color color) {
  BeginItem(texture, false);
  Vector2 corners[4] = {topLeft,
                        {topLeft.x + size.x, topLeft.y},
                        {topLeft.x + size.x, topLeft.y - size.y},
                        {topLeft.x, topLeft.y - size.y}};
  // On an unrotated matrix, land texels on pixels: no half-pixel shimmer.
  Vector2 snap{0, 0};
  if (std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f) {
    const Vector2 p = matrix_.Apply(topLeft);
    snap = matrix_.Inverse().ApplyVector({std::round(p.x) - p.x, std::round(p.y) - p.y});
  }
  const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = Vertex(corners[i] + snap, color, uv[i]);
  Triangle(v[0], v[1], v[2]);
  Triangle(v[0], v[2], v[3]);
  EndItem();
}

void Canvas::DrawText(std::string_view utf8, Vector2 anchor, const TextStyle& style) {
  Placed placed;
  if (!PlaceText(utf8, style, placed)) return;
  const float fx = style.hAlign == HAlign::Left ? 0.0f : (style.hAlign == HAlign::Center ? 0.5f : 1.0f);
  const float fy = style.vAlign == VAlign::Top ? 0.0f : (style.vAlign == VAlign::Middle ? 0.5f : 1.0f);
  const Vector2 topLeft{anchor.x - placed.size.x * fx, anchor.y + placed.size.y * fy};
  const TextImage& img = *placed.image;
  if (img.outline != nullptr) {
    const float o = static_cast<float>(img.outlinePx) * placed.unitsPerTexel;
    TexturedQuad(img.outline, {topLeft.x - o, topLeft.y + o},
                 {img.outlineWidth * placed.unitsPerTexel, img.outlineHeight * placed.unitsPerTexel},
                 style.outlineColor);
  }
  TexturedQuad(img.fill, topLeft, placed.size, style.color);
}

Vector2 Canvas::MeasureText(std::string_view utf8, const TextStyle& style) {
  Placed placed;
  return PlaceText(utf8, style, placed) ? placed.size : Vector2{};
}

std::string Canvas::TextLines(std::string_view utf8, const TextStyle& style) {
  const float pxPerUnit = matrix_.AreaScale();
  if (utf8.empty() || !(style.size > 0) || !(pxPerUnit > 0)) return {};
  const int px =
      std::clamp(static_cast<int>(std::lround(style.size * pxPerUnit)), 1, TextCache::kMaxPixelSize);
  const float unitsPerTexel = style.size / static_cast<float>(px);
  const int wrapPx =
      style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.wrapWidth / unitsPerTexel))) : 0;
  return text_->Lines(utf8, px, wrapPx);
}

}  // namespace engine
