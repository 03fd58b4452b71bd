/*
 * Collects triangles in a draw list between BeginFrame and EndFrame, then builds the list and
 * submits it to SDL over the cleared play area. Positions become pixels as vertices are added,
 * through one matrix made from the camera, the space and the transform stack, so later state
 * changes do not move what is already in the list. Clip rectangles and fills are held as
 * half-planes in that same output space, merged into regions, and cut into an item when EndItem
 * runs. An item therefore needs BeginItem, its vertices and triangles, then EndItem, in that
 * order.
 */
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
constexpr int kMaxSegments = 1024;

// Clamps before scaling so out-of-range colours cannot wrap in the byte; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); }

// A static inside the function is built on first use, so the setter works even during another
// file's static initialisation.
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

// Copies the definition, since some of its values are adjusted here, but holds the target by
// reference, so the target must outlive the canvas.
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
      // True only for a software renderer that draws to a surface. The pages then keep their
      // pixels, which EndFrame hands to the draw list through a callback.
      ownPictures_ = target.Surface() != nullptr;
      limits.atlas.keepPixels = ownPictures_;
    }
    sprites_ = std::make_unique<SpritePictures>(target.Renderer(), limits);
  }
  // A zero or negative tolerance would ask for endless segments on a curve; the floor keeps the
  // angle worked out in Segments positive.
  def_.curveTolerancePx = std::max(def_.curveTolerancePx, 0.01f);
  // The area comes first because the matrix needs its height to flip y.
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

// Puts the drawing state back to its defaults, except the camera, which stays as last set. The
// size is refitted first, so a resized target takes effect from this frame.
void Canvas::BeginFrame(Color clearColor) {
  FitArea();
  clear_ = clearColor;
  list_->Reset();
  space_ = Space::World;
  layer_ = order_ = 0;
  state_.opacity = 1;
  // Shrinking to one entry also drops transforms left over from an unbalanced frame, and
  // guarantees that back() is valid in UpdateMatrix.
  state_.model.resize(1);
  state_.model[0] = Affine2::Identity();
  state_.clipPlanes.clear();
  state_.clipMarks.clear();
  state_.fillActive = state_.fillEmpty = false;
  state_.fillRegionCount = 0;
  UpdateMatrix();
  UpdateRegions();
  drawnAsPicture_ = drawnAsShapes_ = 0;
  textPictured_ = textApart_ = 0;
  // Read before the sprites begin their frame, so pictures made during that call are counted too.
  madeBefore_ = sprites_ ? sprites_->MadeCount() : 0;
  if (sprites_)
    sprites_->BeginFrame(SpriteLibrary::Generation(), framesBegun_ == 0 && def_.firstFrameAsShapes);
  ++framesBegun_;
  state_.plainUv = {};
  // Stays null on a software renderer or without sprites; plain shapes then remain untextured,
  // with zero texture coordinates.
  state_.whitePage = sprites_ && !softwareRenderer_ ? sprites_->WhitePage(state_.plainUv) : nullptr;
}

// Without a renderer the statistics are still filled in, but nothing is submitted and the caches
// do not get their end-of-frame calls. The asserts catch unbalanced push and begin calls in debug
// builds; BeginFrame clears such leftovers otherwise.
void Canvas::EndFrame() {
  assert(state_.model.size() == 1 && "Canvas::EndFrame: a PushTransform has no PopTransform");
  assert(state_.clipMarks.empty() && "Canvas::EndFrame: a PushClipRect has no PopClipRect");
  assert(!state_.fillActive && "Canvas::EndFrame: a BeginFill has no EndFill");
  SDL_Renderer* renderer = target_.Renderer();
  // Must come before the statistics, which are read from the built list.
  list_->Build();
  stats_ = {};
  stats_.items = list_->ItemCount();
  stats_.batches = list_->Batches().size();
  stats_.triangles = list_->TriangleCount();
  stats_.vertices = list_->Vertices().size();
  stats_.filledPixels = list_->FilledArea();
  stats_.pictured = drawnAsPicture_;
  stats_.asShapes = drawnAsShapes_;
  stats_.textPictured = textPictured_;
  stats_.textApart = textApart_;
  stats_.picturesMade = sprites_ ? sprites_->MadeCount() - madeBefore_ : 0;
  if (renderer == nullptr) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // The play area is smaller than the target, so bars show beside or above it. The viewport set
  // below also shifts the origin, which lets vertices stay relative to the play area.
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
  DrawList::OwnTarget own;
  // The context is not null here, because ownPictures_ is set only on the path that goes on to
  // create sprites_.
  if (ownPictures_) {
    own.surface = target_.Surface();
    own.viewport = {area_.x, area_.y, area_.width, area_.height};
    own.context = sprites_.get();
    own.texels = [](const void* pictures, const SDL_Texture* page) {
      return static_cast<const SpritePictures*>(pictures)->PagePixels(page);
    };
  }
  stats_.failedCalls = list_->Submit(renderer, ownPictures_ ? &own : nullptr);
  // Undone so that the next frame, or other drawing on this renderer, covers the whole target
  // again.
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

// The new entry is the parent times local, so local applies first. Storing the product lets
// PopTransform restore the parent by dropping an entry, with no inverse needed, even after a zero
// scale.
void Canvas::PushTransform(const Affine2& local) {
  state_.model.push_back(state_.model.back() * local);
  UpdateMatrix();
}

void Canvas::PopTransform() {
  assert(state_.model.size() > 1 && "Canvas::PopTransform without a matching PushTransform");
  if (state_.model.size() > 1) state_.model.pop_back();
  UpdateMatrix();
}

// Blends the width and height ratios as logarithms, so doubling and halving cancel out. With a
// 1000x1000 reference, a 2000x500 area and a match of 0.5, the logs 1 and -1 average to 0 and the
// scale is 1, where a plain average would give 1.25.
float Canvas::CanvasScale() const {
  const float refW = std::max(def_.referenceResolution.x, 1.0f);
  const float refH = std::max(def_.referenceResolution.y, 1.0f);
  if (width_ <= 0 || height_ <= 0) return 1.0f;
  const float m = math::Clamp01(def_.matchWidthOrHeight);
  const float logW = std::log2(static_cast<float>(width_) / refW);
  const float logH = std::log2(static_cast<float>(height_) / refH);
  return std::exp2(logW + (logH - logW) * m);
}

// Must run after a change to the camera, the space, the size or the transform stack, as vertices
// read only the cached matrix_. While capturing, captureView_ takes the place of the camera and
// space.
void Canvas::UpdateMatrix() {
  if (capturing_) {
    matrix_ = captureView_ * state_.model.back();
    return;
  }
  Affine2 view;
  switch (space_) {
    case Space::World:
      view = camera_.WorldToPixels(width_, height_);
      break;
    case Space::Pixels:
      // Flips y: 0 maps to the bottom row's edge at height_, and height_ maps to 0.
      view = {1, 0, 0, -1, 0, static_cast<float>(height_)};
      break;
    case Space::CanvasUnits: {
      const float s = CanvasScale();
      view = {s, 0, 0, -s, 0, static_cast<float>(height_)};
      break;
    }
  }
  matrix_ = view * state_.model.back();
}

// Builds the line through p and q after transforming them, with the sign chosen so that inside
// gives a value of zero or more. Testing a real point instead of trusting the winding keeps this
// right under mirrored transforms and the y flip.
HalfPlane Canvas::PlaneThrough(Vector2 p, Vector2 q, Vector2 inside) const {
  const Vector2 a = matrix_.Apply(p), b = matrix_.Apply(q), in = matrix_.Apply(inside);
  HalfPlane plane{-(b.y - a.y), b.x - a.x, 0};
  plane.d = -(plane.nx * a.x + plane.ny * a.y);
  if (plane.nx * in.x + plane.ny * in.y + plane.d < 0) plane = {-plane.nx, -plane.ny, -plane.d};
  return plane;
}

void Canvas::PushClipRect(const Rect& rect) {
  // The mark is the plane count before this push. PopClipRect cuts back to it, so it need not know
  // whether one plane or four were added.
  state_.clipMarks.push_back(state_.clipPlanes.size());
  if (rect.width <= 0 || rect.height <= 0) {
    // With a zero normal the plane's value is -1 at every point, so everything falls outside.
    state_.clipPlanes.push_back({0, 0, -1});  // keeps nothing
  } else {
    const Vector2 c = rect.Center();
    const Vector2 bl{rect.x, rect.y}, br{rect.x + rect.width, rect.y};
    const Vector2 tr{rect.x + rect.width, rect.y + rect.height}, tl{rect.x, rect.y + rect.height};
    state_.clipPlanes.push_back(PlaneThrough(bl, br, c));
    state_.clipPlanes.push_back(PlaneThrough(br, tr, c));
    state_.clipPlanes.push_back(PlaneThrough(tr, tl, c));
    state_.clipPlanes.push_back(PlaneThrough(tl, bl, c));
  }
  UpdateRegions();
}

void Canvas::PopClipRect() {
  assert(!state_.clipMarks.empty() && "Canvas::PopClipRect without a matching PushClipRect");
  if (state_.clipMarks.empty()) return;
  state_.clipPlanes.resize(state_.clipMarks.back());
  state_.clipMarks.pop_back();
  UpdateRegions();
}

// Restricts the items ended before EndFill to part of the bounds. An amount that is not finite
// counts as 0 and hides them; an amount of 1 or more adds no region, so they are drawn whole. The
// planes use the matrix of this moment, so the transform must be set beforehand.
void Canvas::BeginFill(const FillMask& mask) {
  assert(!state_.fillActive && "Canvas::BeginFill: fills do not nest; call EndFill first");
  state_.fillActive = true;
  state_.fillEmpty = false;
  state_.fillRegionCount = 0;
  const float amount = std::isfinite(mask.amount) ? math::Clamp01(mask.amount) : 0.0f;
  const Rect& r = mask.bounds;
  if (amount <= 0 || r.width <= 0 || r.height <= 0) {
    state_.fillEmpty = true;
  } else if (amount < 1) {
    switch (mask.method) {
      case FillMethod::Horizontal: {
        // With x 10, width 200 and amount 0.25 the cut is at 60, and the side towards x 10 is
        // kept.
        const float cut = r.x + r.width * amount;
        state_.fillRegions[0].planes[0] =
            PlaneThrough({cut, r.y}, {cut, r.y + r.height}, {r.x, r.y + r.height * 0.5f});
        state_.fillRegions[0].count = 1;
        state_.fillRegionCount = 1;
        break;
      }
      case FillMethod::Vertical: {
        const float cut = r.y + r.height * amount;
        state_.fillRegions[0].planes[0] =
            PlaneThrough({r.x, cut}, {r.x + r.width, cut}, {r.x + r.width * 0.5f, r.y});
        state_.fillRegions[0].count = 1;
        state_.fillRegionCount = 1;
        break;
      }
      case FillMethod::Radial360: {
        // Angles run clockwise from the top and are stretched to the bounds, so an
        // eighth always reaches the top-right corner whatever the aspect.
        const Vector2 c = r.Center();
        const Vector2 half{r.width * 0.5f, r.height * 0.5f};
        // At 0.125 turns sine and cosine are equal, so the direction is proportional to (half.x,
        // half.y), which points at the corner.
        const auto dir = [&](float turns) {
          const float a = turns * kTwoPi;
          return Vector2{std::sin(a) * half.x, std::cos(a) * half.y};
        };
        // The wedge from `from` clockwise to `to` (at most half a turn) is convex.
        const auto wedge = [&](ClipRegion& region, float from, float to) {
          // The inside points lie a quarter turn in from each edge, well off the edge's line. For
          // a full half turn both edges share one line and both tests pick the same side.
          region.planes[0] = PlaneThrough(c, c + dir(from), c + dir(from + 0.25f));
          region.planes[1] = PlaneThrough(c, c + dir(to), c + dir(to - 0.25f));
          region.count = 2;
        };
        if (amount <= 0.5f) {
          wedge(state_.fillRegions[0], 0, amount);
          state_.fillRegionCount = 1;
        } else {
          // Beyond half a turn the shape is no longer convex and cannot be one set of planes, so
          // it is split: 0.75 becomes the wedges 0 to 0.5 and 0.5 to 0.75.
          wedge(state_.fillRegions[0], 0, 0.5f);
          wedge(state_.fillRegions[1], 0.5f, amount);
          state_.fillRegionCount = 2;
        }
        break;
      }
    }
  }
  UpdateRegions();
}

void Canvas::EndFill() {
  assert(state_.fillActive && "Canvas::EndFill without a matching BeginFill");
  state_.fillActive = state_.fillEmpty = false;
  state_.fillRegionCount = 0;
  UpdateRegions();
}

// Rebuilds the regions as the clip planes plus, for each fill wedge, that wedge's own planes. Must
// follow any change to either. A count of 0 means no clipping at all, which is why an empty fill
// needs its own flag.
void Canvas::UpdateRegions() {
  regionCount_ = 0;
  const int base = static_cast<int>(state_.clipPlanes.size());
  const auto seed = [&](ClipRegion& region) {
    region.count = 0;
    for (int i = 0; i < base && region.count < ClipRegion::kMaxPlanes; ++i)
      region.planes[region.count++] = state_.clipPlanes[i];
  };
  // Keeps two places for a wedge's planes even when no fill is active, so a later BeginFill still
  // fits.
  assert(base + 2 <= ClipRegion::kMaxPlanes && "Canvas: clip rectangles nest at most two deep");
  if (state_.fillRegionCount > 0) {
    for (int r = 0; r < state_.fillRegionCount; ++r) {
      ClipRegion& region = regions_[r];
      seed(region);
      for (int i = 0; i < state_.fillRegions[r].count && region.count < ClipRegion::kMaxPlanes; ++i) {
        region.planes[region.count++] = state_.fillRegions[r].planes[i];
      }
    }
    regionCount_ = state_.fillRegionCount;
  } else if (base > 0) {
    seed(regions_[0]);
    regionCount_ = 1;
  }
}

// ---- Emission -----------------------------------------------------------------------

void Canvas::BeginItem(SDL_Texture* texture, bool opaque, std::int8_t filter, bool own) {
  if (texture == nullptr && state_.whitePage != nullptr) {
    // Plain shapes on a GL target sample the picture page's white texels, so they join the
    // pictures' draw calls instead of splitting them (blending costs such a target little).
    texture = state_.whitePage;
    opaque = false;
    filter = DrawList::kAny;
  }
  list_->Begin(layer_, order_, texture, !opaque || state_.opacity < 1.0f, filter, own);
  mark_ = list_->IndexMark();
  itemTexture_ = texture;
  itemOwn_ = own;
  itemOfShapes_ = false;  // PictureQuad says otherwise
}

// Applies the clip and fill state current at this call, not that at BeginItem. An empty fill
// removes the item's triangles again.
void Canvas::EndItem() {
  if (state_.fillEmpty) {
    list_->TruncateTo(mark_);
    return;
  }
  if (regionCount_ > 0) {
    list_->ClipSince(mark_,
                     std::span<const ClipRegion>(regions_.data(), static_cast<std::size_t>(regionCount_)));
  }
  int w = 0, h = 0;
  // Comes after clipping, so that the texels are fitted to the triangles that will really be
  // drawn.
  if (softwareRenderer_ && itemTexture_ != nullptr && !itemOwn_ &&
      SDL_QueryTexture(itemTexture_, nullptr, nullptr, &w, &h) == 0) {
    list_->FitSoftwareTexelsSince(mark_, w, h, itemOfShapes_);
  }
}

// Uses the coordinates chosen in BeginFrame, which go with the white page when there is one.
int Canvas::Vertex(Vector2 local, Color color) { return Vertex(local, color, state_.plainUv); }

int Canvas::Vertex(Vector2 local, Color color, Vector2 uv) {
  const Vector2 p = matrix_.Apply(local);
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * state_.opacity)};
  v.tex_coord = {uv.x, uv.y};
  return list_->AddVertex(v);
}

// Takes a position already in output pixels and skips the matrix; opacity still applies.
int Canvas::PixelVertex(Vector2 p, Color color, Vector2 uv) {
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * state_.opacity)};
  v.tex_coord = {uv.x, uv.y};
  return list_->AddVertex(v);
}

void Canvas::Triangle(int a, int b, int c) { list_->AddTriangle(a, b, c); }

// Picks how many chords an arc needs from its size on screen. A full circle of 100 pixels radius
// with tolerance 0.25 allows about 0.1414 radians a chord, giving 45. At least eight per full turn
// are used, so tiny circles stay round.
int Canvas::Segments(float radius, float sweepRadians) const {
  const float rPx = std::fabs(radius) * matrix_.MaxScale();
  const float sweep = std::fabs(sweepRadians);
  const float tol = def_.curveTolerancePx;
  // The angle one chord may span so that its middle stays within tol of the curve.
  const float step = rPx > tol ? 2.0f * std::acos(1.0f - tol / rPx) : kPi * 0.5f;
  const int minimum = std::max(1, static_cast<int>(std::ceil(sweep / kTwoPi * 8.0f)));
  const float wanted = std::ceil(sweep / std::max(step, 1e-4f));
  // Capped while still a float, since converting an oversized value to int is undefined.
  return std::clamp(static_cast<int>(std::min(wanted, static_cast<float>(kMaxSegments))), minimum,
                    kMaxSegments);
}

// Appends segments + 1 points to points_ without clearing it, both ends included; a full turn
// therefore repeats its first point. The count must be above zero, as the step divides by it.
void Canvas::ArcPoints(Vector2 center, Vector2 radii, float startRadians, float sweepRadians, int segments,
                       bool keepArea) {
  const float step = sweepRadians / static_cast<float>(segments);
  // Chords cut inside the curve; pushing the corners out a little keeps the filled
  // area equal to the true one, so coverage does not shrink on small shapes.
  const float a = std::fabs(step);
  // A chord triangle has area proportional to sin(a) and its sector to a, so the radius grows by
  // the root of their ratio: about 1.054 for eight segments. Very small angles skip this, avoiding
  // 0/0.
  const float grow = keepArea && a > 1e-4f ? std::sqrt(a / std::sin(a)) : 1.0f;
  for (int i = 0; i <= segments; ++i) {
    const float t = startRadians + step * static_cast<float>(i);
    points_.push_back({center.x + std::cos(t) * radii.x * grow, center.y + std::sin(t) * radii.y * grow});
  }
}

// ---- Screen ------------------------------------------------------------------------

void Canvas::FillScreen(Color color) {
  list_->Begin(layer_, order_, nullptr, color.a < 1 || state_.opacity < 1);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * state_.opacity)};
  const int a = list_->AddVertex({{0, 0}, c, {0, 0}});
  const int b = list_->AddVertex({{w, 0}, c, {0, 0}});
  const int d = list_->AddVertex({{w, h}, c, {0, 0}});
  const int e = list_->AddVertex({{0, h}, c, {0, 0}});
  list_->AddTriangle(a, b, d);
  list_->AddTriangle(a, d, e);
}

}  // namespace engine
