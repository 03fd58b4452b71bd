// Text on the canvas: a run is rasterised at the pixel size it covers on the target, once,
// and kept in the picture pages beside the sprites, so it shares their draw calls; where the
// pages cannot have it (not made yet, too large, off while a picture is made) it is drawn from
// a texture of its own as before.

#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_pictures.h"
#include "engine/render/text_cache.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A text box laid out in current units, from the pages or from textures of its own.
struct Canvas::Placed {
  const TextImage* image = nullptr;
  const SpritePictures::TextPicture* picture = nullptr;
  float unitsPerTexel = 0;
  Vector2 size;  // fill box in current units
};

namespace {

// The raster a style takes at a scale: its pixel size and the wrap width and outline
// in those pixels.
struct TextRaster {
  int px = 0, wrapPx = 0, outlinePx = 0;
  float unitsPerTexel = 0;
};

bool RasterFor(const TextStyle& style, float pxPerUnit, TextRaster& r) {
  if (!(style.size > 0) || !(pxPerUnit > 0)) return false;
  // Rasterise at the size the text will cover on the target, so it stays sharp under
  // any camera or canvas scale; beyond the raster limit the quad is stretched instead.
  r.px = std::clamp(static_cast<int>(std::lround(style.size * pxPerUnit)), 1, TextCache::kMaxPixelSize);
  r.unitsPerTexel = style.size / static_cast<float>(r.px);
  r.wrapPx =
      style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.wrapWidth / r.unitsPerTexel))) : 0;
  r.outlinePx = style.outlineWidth > 0
                    ? std::max(1, static_cast<int>(std::lround(style.outlineWidth / r.unitsPerTexel)))
                    : 0;
  return true;
}

// Texels a run will take, roughly (an em square a character), for the frame's budget.
double TexelEstimate(std::string_view utf8, const TextRaster& r) {
  const auto characters = std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  const double side = r.px + 2.0 * r.outlinePx + 2.0;
  return side * side * static_cast<double>(std::max<std::ptrdiff_t>(characters, 1)) *
         (r.outlinePx > 0 ? 2 : 1);
}

}  // namespace

bool Canvas::TextFromPages() const {
  if (sprites_ == nullptr || capturing_) return false;
  // See DrawFromPicture: SDL's software renderer only gets upright, unclipped quads.
  return !softwareRenderer_ || (std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f &&
                                matrix_.a > 0 && matrix_.d < 0 && regionCount_ == 0);
}

bool Canvas::PlaceText(std::string_view utf8, const TextStyle& style, Placed& placed, bool make) {
  TextRaster r;
  if (utf8.empty() || !RasterFor(style, matrix_.AreaScale(), r)) return false;
  placed.unitsPerTexel = r.unitsPerTexel;
  if (TextFromPages()) {
    TextCache::Key(textKey_, utf8, r.px, r.outlinePx, r.wrapPx, style.hAlign);
    const SpritePictures::TextPicture* picture = sprites_->FindText(textKey_);
    // Made only where it is drawn (a measure alone may be of a text never shown), and
    // within the frame's budget: a run left out is drawn from its own texture this frame.
    const double estimate = picture == nullptr && make ? TexelEstimate(utf8, r) : 0.0;
    if (picture == nullptr && make && sprites_->Spend(estimate)) {
      RgbaImage fill, outline;
      text_->Render(utf8, r.px, r.outlinePx, r.wrapPx, style.hAlign, SpritePictures::kBorder, fill, outline);
      // The estimate guessed; the run's texels are known now (a long line of wide glyphs
      // can be several times its em squares).
      sprites_->Charge(static_cast<double>(fill.width) * fill.height +
                       static_cast<double>(outline.width) * outline.height - estimate);
      if (text_->FontMissing()) return false;
      picture = sprites_->AddText(textKey_, fill, outline, r.outlinePx);
      // Drawn from its own texture in an earlier frame (the window's first, or when the
      // budget left it out): that texture is not needed any more.
      if (picture != nullptr && !picture->apart) text_->Forget(textKey_);
    }
    if (picture != nullptr && picture->empty) return false;
    if (picture != nullptr && !picture->apart) {
      placed.picture = picture;
      placed.size = {static_cast<float>(picture->width) * r.unitsPerTexel,
                     static_cast<float>(picture->height) * r.unitsPerTexel};
      return true;
    }
  }
  placed.image = text_->Get(utf8, r.px, r.outlinePx, r.wrapPx, style.hAlign);
  if (placed.image == nullptr) return false;
  placed.size = {placed.image->width * placed.unitsPerTexel, placed.image->height * placed.unitsPerTexel};
  return true;
}

void Canvas::DrawText(std::string_view utf8, Vector2 anchor, const TextStyle& style) {
  Placed placed;
  if (!PlaceText(utf8, style, placed, true)) return;
  const float fx = style.hAlign == HAlign::Left ? 0.0f : (style.hAlign == HAlign::Center ? 0.5f : 1.0f);
  const float fy = style.vAlign == VAlign::Top ? 0.0f : (style.vAlign == VAlign::Middle ? 0.5f : 1.0f);
  const Vector2 topLeft{anchor.x - placed.size.x * fx, anchor.y + placed.size.y * fy};
  const float upt = placed.unitsPerTexel;
  if (placed.picture != nullptr) {
    const SpritePictures::TextPicture& text = *placed.picture;
    // Upright, a texel of the run covers within a few per cent of a pixel (the pixel size is
    // a whole number): drawn texel on pixel at its own size, its alignment point where the
    // laid-out box has it, so every glyph is as sharp as rasterised. Otherwise (turned,
    // mirrored, stretched) over the laid-out box, filtered unless upright.
    const bool upright = std::fabs(matrix_.b) < 1e-6f && std::fabs(matrix_.c) < 1e-6f;
    const float tolerance = sprites_->limits().scaleTolerance;
    const float texelX = matrix_.a * upt, texelY = -matrix_.d * upt;  // pixels a texel covers
    const auto uvOf = [](const PictureAtlas::Slot& slot, int w, int h, Vector2& uv0, Vector2& uv1) {
      const float pw = static_cast<float>(slot.pageWidth), ph = static_cast<float>(slot.pageHeight);
      const float x = static_cast<float>(slot.x + SpritePictures::kBorder);
      const float y = static_cast<float>(slot.y + SpritePictures::kBorder);
      uv0 = {x / pw, y / ph};
      uv1 = {(x + static_cast<float>(w)) / pw, (y + static_cast<float>(h)) / ph};
    };
    if (upright && std::fabs(texelX - 1) <= tolerance && std::fabs(texelY - 1) <= tolerance) {
      const Vector2 at = matrix_.Apply(anchor);
      const float x0 = std::round(at.x - static_cast<float>(text.width) * fx);
      const float y0 = std::round(at.y - static_cast<float>(text.height) * fy);
      const auto quad = [&](const PictureAtlas::Slot& slot, float x, float y, int w, int h, Color color) {
        Vector2 uv0, uv1;
        uvOf(slot, w, h, uv0, uv1);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        BeginItem(slot.texture, false, DrawList::kNearest);
        const int v0 = PixelVertex({x, y}, color, uv0), v1 = PixelVertex({x + fw, y}, color, {uv1.x, uv0.y});
        const int v2 = PixelVertex({x + fw, y + fh}, color, uv1),
                  v3 = PixelVertex({x, y + fh}, color, {uv0.x, uv1.y});
        Triangle(v0, v1, v2);
        Triangle(v0, v2, v3);
        EndItem();
      };
      if (text.outline.texture != nullptr) {
        const float o = static_cast<float>(text.outlinePx);
        quad(text.outline, x0 - o, y0 - o, text.outlineWidth, text.outlineHeight, style.outlineColor);
      }
      quad(text.fill, x0, y0, text.width, text.height, style.color);
      ++textPictured_;
      return;
    }
    const std::int8_t filter = upright ? DrawList::kNearest : DrawList::kLinear;
    const auto quad = [&](const PictureAtlas::Slot& slot, Vector2 topLeftAt, int w, int h, Color color) {
      Vector2 uv0, uv1;
      uvOf(slot, w, h, uv0, uv1);
      TexturedQuad(slot.texture, topLeftAt, {static_cast<float>(w) * upt, static_cast<float>(h) * upt}, color,
                   uv0, uv1, filter);
    };
    if (text.outline.texture != nullptr) {
      const float o = static_cast<float>(text.outlinePx) * upt;
      quad(text.outline, {topLeft.x - o, topLeft.y + o}, text.outlineWidth, text.outlineHeight,
           style.outlineColor);
    }
    quad(text.fill, topLeft, text.width, text.height, style.color);
    ++textPictured_;
    return;
  }
  const TextImage& img = *placed.image;
  if (img.outline != nullptr) {
    const float o = static_cast<float>(img.outlinePx) * upt;
    TexturedQuad(img.outline, {topLeft.x - o, topLeft.y + o},
                 {img.outlineWidth * upt, img.outlineHeight * upt}, style.outlineColor);
  }
  TexturedQuad(img.fill, topLeft, placed.size, style.color);
  ++textApart_;
}

Vector2 Canvas::MeasureText(std::string_view utf8, const TextStyle& style) {
  Placed placed;
  return PlaceText(utf8, style, placed, false) ? placed.size : Vector2{};
}

std::string Canvas::TextLines(std::string_view utf8, const TextStyle& style) {
  TextRaster r;
  if (utf8.empty() || !RasterFor(style, matrix_.AreaScale(), r)) return {};
  return text_->Lines(utf8, r.px, r.wrapPx);
}

}  // namespace engine
