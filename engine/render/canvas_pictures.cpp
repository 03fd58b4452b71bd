#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "engine/render/sprite_pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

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
  if (state_.fillEmpty) return true;  // nothing of it would show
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
    const double estimate = (2.0 * std::fabs(half.x) * sx + 4.0) * (2.0 * std::fabs(half.y) * sy + 4.0) +
                            static_cast<double>(def_.pictureReadBackPixels);
    if (!sprites_->Spend(estimate)) return false;
    // Draw it into the list in the picture's own pixels, y down, the box's centre at the
    // same fraction of a pixel as on the target when the box is upright, so a picture that
    // stays put lands texel on pixel; then take those triangles out of the frame again.
    Vector2 centre{0, 0};
    if (std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f) {
      centre = {matrix_.tx - std::floor(matrix_.tx), matrix_.ty - std::floor(matrix_.ty)};
    }
    // The frame's state is set aside as a whole: the maker draws in a fresh one (no clips,
    // fills or opacity; plain shapes as they are, not from a page's white texels).
    DrawState frame = std::exchange(state_, DrawState{});
    capturing_ = true;
    captureView_ = {sx, 0, 0, -sy, centre.x, centre.y};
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
    state_ = std::move(frame);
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
  const bool atItsStretch =
      std::fabs(sx - picture.scaleX) < 1e-3f * sx && std::fabs(sy - picture.scaleY) < 1e-3f * sy;
  const bool upright =
      std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f && matrix_.a > 0 && matrix_.d < 0;
  // A quarter turn (not mirrored) puts texels on pixels as well, its rows becoming columns;
  // a GPU samples it so texel for texel. Not SDL's software renderer: its copy of an upright
  // rectangle would show it mirrored (see draw_list_software.cpp).
  const bool quarterTurn = !softwareRenderer_ && !ownPictures_ && std::fabs(matrix_.a) <= 1e-5f * sx &&
                           std::fabs(matrix_.d) <= 1e-5f * sy && matrix_.b * matrix_.c > 0;
  const bool exact = (upright || quarterTurn) && atItsStretch;
  const bool solid = exact && picture.opaque && tint.a >= 1 && state_.opacity >= 1;
  // A filtered quad's outermost pixels sample between texels: at the slot's own edge they
  // would take half of the texel beyond it, which belongs to the page (a neighbour's spacing,
  // or what an earlier picture left there before the pages started over) and shows as a
  // dotted outline round the quad. Half a texel in, the outermost sample is the transparent
  // border texel's centre and nothing past it, at any stretch (bilinear filtering reads two
  // texels a side whatever the shrink). The quad loses only the border's outer half.
  const float inset = solid ? static_cast<float>(SpritePictures::kBorder) : exact ? 0.0f : 0.5f;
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
  // SDL copies an upright picture at its own stretch texel for texel; anything else it
  // would sample nearest texels (see draw_list_software.cpp): that our own rasteriser
  // draws, filtered, where it can.
  const bool own = ownPictures_ && !(exact && regionCount_ == 0);
  BeginItem(slot.texture, solid, exact ? DrawList::kNearest : DrawList::kLinear, own);
  itemOfShapes_ = true;
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = PixelVertex(corners[i], tint, uv[i]);
  Triangle(v[0], v[1], v[2]);
  Triangle(v[0], v[2], v[3]);
  EndItem();
  // Landing texel on pixel at full strength and unclipped, its opaque middle hides what lies
  // under it. (SDL's own renderer is left as it draws: what it gains is not measured.)
  if (exact && picture.core.width > 0 && tint.a >= 1 && state_.opacity >= 1 && regionCount_ == 0 &&
      !state_.fillEmpty && !softwareRenderer_) {
    const SpritePictures::Box& core = picture.core;
    list_->Occlude({corners[0].x + static_cast<float>(core.x) - inset,
                    corners[0].y + static_cast<float>(core.y) - inset, static_cast<float>(core.width),
                    static_cast<float>(core.height)});
  }
}

void Canvas::TexturedQuad(SDL_Texture* texture, Vector2 topLeft, Vector2 size, Color color, Vector2 uv0,
                          Vector2 uv1, std::int8_t filter) {
  BeginItem(texture, false, filter);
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
  const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = Vertex(corners[i] + snap, color, uv[i]);
  Triangle(v[0], v[1], v[2]);
  Triangle(v[0], v[2], v[3]);
  EndItem();
}

}  // namespace engine
