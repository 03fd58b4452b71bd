/*
 * Draws shapes into an off-screen maker, reads the texels back, corrects their colours and packs
 * them into atlas pages, so later frames can draw a quad instead. BeginFrame sets the budget and
 * does any pending wipe, Find and FindText look records up, Make and AddText create them, and
 * EndFrame advances the clock that ages them out. Records hold slots into the pages, so both are
 * cleared together, at a frame's start. Results that draw nothing or must stay shapes are recorded
 * too, which saves trying them again every frame.
 */
#include "engine/render/sprite_pictures.h"

#include "engine/core/log.h"
#include "engine/render/offscreen_target.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace engine {
namespace {

// The maker's software renderer blends into transparent texels, which leaves colours
// multiplied by their coverage; pages hold plain colours (the quads blend them as usual),
// so divide it out.
void Unpremultiply(RgbaImage& image) {
  std::uint8_t* p = image.pixels.data();
  const std::size_t n = image.pixels.size();
  for (std::size_t i = 0; i < n; i += 4) {
    const unsigned a = p[i + 3];
    // Zero coverage would divide by zero, and full coverage changes nothing. Otherwise a stored 64
    // at alpha 128 becomes (64 * 255 + 64) / 128 = 128; the added a / 2 rounds to nearest.
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k)
      p[i + k] = static_cast<std::uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
  }
}

// Transparent texels next to coloured ones take their colour (alpha stays 0), so filtering
// across the picture's edge fades its own colour out instead of mixing in black.
void Dilate(RgbaImage& image, std::vector<std::uint8_t>& copy) {
  copy = image.pixels;
  const int w = image.width, h = image.height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      if (out[3] != 0) continue;
      // A plain average of the coloured neighbours, not weighted by alpha: a faint texel counts as
      // much as a solid one. Two neighbours with 255 and 100 give (355 + 1) / 2 = 178.
      unsigned sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const std::uint8_t* q = &copy[(static_cast<std::size_t>(ny) * w + nx) * 4];
          if (q[3] == 0) continue;
          sum[0] += q[0];
          sum[1] += q[1];
          sum[2] += q[2];
          ++count;
        }
      }
      // Only texels touching a coloured one are filled, one texel deep, which is as far as linear
      // filtering reaches at the picture's own size.
      if (count == 0) continue;
      for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
    }
  }
}

}  // namespace

std::size_t SpritePictures::KeyHash::operator()(const Key& k) const {
  std::uint32_t hx = 0, hy = 0;
  std::memcpy(&hx, &k.halfX, sizeof hx);
  std::memcpy(&hy, &k.halfY, sizeof hy);
  std::size_t h = std::hash<const void*>()(k.source);
  h ^= (static_cast<std::size_t>(hx) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
  h ^= (static_cast<std::size_t>(hy) * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(k.tag) + (h << 6) + (h >> 2);
  return h;
}

SpritePictures::SpritePictures(SDL_Renderer* renderer, const Limits& limits)
    : renderer_(renderer), limits_(limits), atlas_(renderer, limits.atlas) {
  // A picture that passes the size test in Make must fit on one page, so the side is capped by the
  // limits the atlas reports. std::clamp needs that page size to be at least 8.
  limits_.maxSide = std::clamp(limits_.maxSide, 8, atlas_.limits().pageSize);
  SDL_RendererInfo info{};
  // The name is read only after SDL_GetRendererInfo has succeeded, so the order of these tests
  // matters. A software renderer gains nothing from a target texture and takes the surface path.
  drawOnTarget_ = renderer_ != nullptr && SDL_RenderTargetSupported(renderer_) == SDL_TRUE &&
                  SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) != "software";
}

SpritePictures::~SpritePictures() {
  // The renderer has to outlive this object, since SDL frees a renderer's textures along with it.
  if (makerTexture_ != nullptr) SDL_DestroyTexture(makerTexture_);
}

// Counts records, not textures: pictures marked as shapes and those that draw nothing are
// included.
std::size_t SpritePictures::size() const {
  std::size_t n = 0;
  for (const auto& [key, list] : pictures_) n += list.size();
  return n;
}

const SpritePictures::Picture* SpritePictures::Find(const Key& key, float scaleX, float scaleY) {
  auto it = pictures_.find(key);
  if (it == pictures_.end()) return nullptr;
  Picture* best = nullptr;
  float bestOff = std::numeric_limits<float>::max();
  for (Picture& p : it->second) {
    const float off =
        std::max(std::fabs(std::log(scaleX / p.scaleX)), std::fabs(std::log(scaleY / p.scaleY)));
    if (off < bestOff) {
      bestOff = off;
      best = &p;
    }
  }
  if (best == nullptr || bestOff > std::log1p(limits_.scaleTolerance)) return nullptr;
  best->lastFrame = frame_;
  return best;
}

// Tests the budget before subtracting, so the last making may overdraw it: with 10 left, a request
// for 5000 passes and leaves -4990, and the next is refused. That lets a picture larger than what
// remains still get made.
bool SpritePictures::Spend(double pixels) {
  if (budgetLeft_ <= 0) return false;
  budgetLeft_ -= pixels;
  return true;
}

// Appends without looking for a near match, so callers try Find first. The reference holds until
// the next Add for the same key, which may move the vector's elements.
SpritePictures::Picture& SpritePictures::Add(const Key& key, float scaleX, float scaleY) {
  Picture& p = pictures_[key].emplace_back();
  p.scaleX = scaleX;
  p.scaleY = scaleY;
  p.lastFrame = frame_;
  return p;
}

// The record keeps a default slot and is returned by Find like any other, so the drawing is not
// attempted again at this stretch until the record ages out or everything is wiped.
const SpritePictures::Picture* SpritePictures::MarkShapes(const Key& key, float scaleX, float scaleY) {
  Picture& p = Add(key, scaleX, scaleY);
  p.shapes = true;
  return &p;
}

// The maker only grows, by doubling from 256 or from its present size: a 300 by 100 request gives
// 512 by 256, and a later 100 by 600 one gives 512 by 1024. Keeping the larger side stops
// alternating wide and tall pictures from recreating it each time.
bool SpritePictures::EnsureMaker(int width, int height) {
  if (makerWidth_ >= width && makerHeight_ >= height && (maker_ || makerTexture_)) return true;
  int w = std::max(makerWidth_, 256), h = std::max(makerHeight_, 256);
  while (w < width) w *= 2;
  while (h < height) h *= 2;
  maker_.reset();
  if (makerTexture_ != nullptr) SDL_DestroyTexture(makerTexture_);
  makerTexture_ = nullptr;
  // Cleared before the new maker exists, so a failed creation cannot pass the size test above on
  // the next call.
  makerWidth_ = makerHeight_ = 0;
  if (drawOnTarget_) {
    makerTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (makerTexture_ == nullptr) drawOnTarget_ = false;  // the software surface from now on
  }
  if (makerTexture_ == nullptr) {
    maker_ = OffscreenTarget::Create(w, h);
    if (!maker_) return false;
  }
  makerWidth_ = w;
  makerHeight_ = h;
  return true;
}

// Measures the triangles, draws them into the maker's corner, reads them back and stores the
// result. A failure that may pass, such as no maker or full pages, returns null and records
// nothing. One tied to this picture, such as its size or a failed draw or read, is recorded
// through MarkShapes.
const SpritePictures::Picture* SpritePictures::Make(const Key& key, float scaleX, float scaleY,
                                                    Vector2 centre, const DrawList& list,
                                                    const DrawList::Mark& mark) {
  list.RunsSince(mark, runs_);
  const auto all = list.Vertices();
  const auto indices = list.Indices();
  // The texels the triangles touch, from the vertices they use.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = -minX, maxY = -minX;
  for (const DrawList::Run& run : runs_) {
    for (std::size_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i) {
      const SDL_FPoint& p = all[static_cast<std::size_t>(indices[i])].position;
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  // Without any triangle the extents keep their inverted starting values and fail these
  // comparisons too. The empty record stops a vanished drawing from being measured again.
  if (runs_.empty() || !(maxX > minX) || !(maxY > minY)) {
    Picture& p = Add(key, scaleX, scaleY);  // nothing to see at this size
    p.origin = centre;
    return &p;
  }
  // Checked before the casts to int below, where a value out of range would be undefined. Both
  // borders count towards the side: a maxSide of 2048 leaves 2046 texels for the drawing.
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY) ||
      maxX - minX > static_cast<float>(limits_.maxSide - 2 * kBorder) ||
      maxY - minY > static_cast<float>(limits_.maxSide - 2 * kBorder)) {
    return MarkShapes(key, scaleX, scaleY);
  }
  // A pixel is drawn when its centre is inside a triangle, so an edge a hair past a pixel
  // boundary adds no column.
  constexpr float kCentre = 0.49f;
  // Extents from 10.6 to 20.4 start at floor(11.09) = 11 and end before ceil(19.91) = 20: nine
  // columns, plus two of border. The max with 1 below keeps a column for a sliver lying between
  // two pixel centres.
  const int x0 = static_cast<int>(std::floor(minX + kCentre)),
            y0 = static_cast<int>(std::floor(minY + kCentre));
  const int width = std::max(1, static_cast<int>(std::ceil(maxX - kCentre)) - x0) + 2 * kBorder;
  const int height = std::max(1, static_cast<int>(std::ceil(maxY - kCentre)) - y0) + 2 * kBorder;
  if (!EnsureMaker(width, height)) return nullptr;
  // Puts the first drawn column and row just inside the border: with x0 = 11 the shift is -10, so
  // 11 lands on texel 1.
  const float shiftX = static_cast<float>(kBorder - x0), shiftY = static_cast<float>(kBorder - y0);

  // The triangles moved into the picture's corner of the maker, indices made local.
  const int first = static_cast<int>(mark.vertices);
  // Only vertices added since the mark are copied, and the indices are lowered by the same count.
  // The triangles must therefore use no vertex from before the mark, or their index would go
  // negative.
  vertices_.assign(all.begin() + static_cast<std::ptrdiff_t>(mark.vertices), all.end());
  for (SDL_Vertex& v : vertices_) {
    v.position.x += shiftX;
    v.position.y += shiftY;
  }
  SDL_Renderer* r = makerTexture_ != nullptr ? renderer_ : maker_->Renderer();
  // The target texture shares the frame's renderer, so the current target is remembered and put
  // back after reading. The software maker has a renderer of its own and needs no such care.
  SDL_Texture* const frameTarget = makerTexture_ != nullptr ? SDL_GetRenderTarget(r) : nullptr;
  if (makerTexture_ != nullptr && SDL_SetRenderTarget(r, makerTexture_) != 0) {
    Log::Warning(std::string("render: cannot draw a picture into a texture: ") + SDL_GetError());
    return MarkShapes(key, scaleX, scaleY);
  }
  const SDL_Rect rect{0, 0, width, height};
  // The maker still holds earlier pictures, and blending a transparent fill would leave them
  // there. Without blending the fill overwrites them.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderFillRect(r, &rect);
  for (const DrawList::Run& run : runs_) {
    indices_.clear();
    for (std::size_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i)
      indices_.push_back(indices[i] - first);
    // Geometry without a texture takes the renderer's draw blend mode, so it has to be set for
    // each run.
    SDL_SetRenderDrawBlendMode(r, run.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  image_.width = width;
  image_.height = height;
  image_.pixels.resize(image_.ByteSize());
  // SDL reads from the current target, so this comes before the frame's target is restored.
  const bool read =
      SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, image_.pixels.data(), width * 4) == 0;
  if (makerTexture_ != nullptr) SDL_SetRenderTarget(r, frameTarget);
  if (!read) {
    Log::Warning(std::string("render: cannot read a picture back: ") + SDL_GetError());
    return MarkShapes(key, scaleX, scaleY);
  }
  // Opaque enough to be drawn without blending: a stray uncovered texel on an edge then
  // shows its neighbour's colour, which no one can tell apart.
  long long seeThrough = 0;
  // Counts inside the border only, as the border is transparent by design. Up to one texel in 500
  // may show through: 20 of a 100 by 100 inside.
  for (int y = kBorder; y < height - kBorder; ++y) {
    const std::uint8_t* row = &image_.pixels[(static_cast<std::size_t>(y) * width + kBorder) * 4];
    for (int x = 0; x < width - 2 * kBorder; ++x) seeThrough += row[x * 4 + 3] != 255;
  }
  const bool opaque =
      seeThrough * 500 <= static_cast<long long>(width - 2 * kBorder) * (height - 2 * kBorder);
  // An opaque picture is drawn texel for texel or turned with its own edge texels
  // filtered into the transparent border: nothing to divide out or spread worth the time
  // (a screen's background is two million texels).
  Box core;
  // An opaque picture leaves `core` empty, so an empty core alone does not mean that the picture
  // is see-through.
  if (!opaque) {
    if (static_cast<long long>(width) * height >= kCoreMinTexels) core = OpaqueCore(image_);
    // The order matters: Dilate has to spread plain colours. Run first, it would spread darkened
    // ones into texels of alpha 0, which Unpremultiply skips.
    Unpremultiply(image_);
    Dilate(image_, dilated_);
  }
  const std::optional<PictureAtlas::Slot> slot = atlas_.Add(image_);
  if (!slot) {
    wipe_ = true;  // the pages are full: start them over next frame
    return nullptr;
  }
  ++made_;
  Picture& p = Add(key, scaleX, scaleY);
  p.slot = *slot;
  p.opaque = opaque;
  p.core = core;
  // The centre moves with the triangles, so the origin counts texels from the slot's corner,
  // border included.
  p.origin = {centre.x + shiftX, centre.y + shiftY};
  return &p;
}

SpritePictures::Box SpritePictures::OpaqueCore(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const auto solid = [&](int x, int y) {
    return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] == 255;
  };
  // The box is half open: x1 and y1 lie one past its last texel, and it starts as the single
  // middle texel.
  int x0 = image.width / 2, y0 = image.height / 2, x1 = x0 + 1, y1 = y0 + 1;
  if (!solid(x0, y0)) return {};
  const auto column = [&](int x) {
    for (int y = y0; y < y1; ++y)
      if (!solid(x, y)) return false;
    return true;
  };
  const auto row = [&](int y) {
    for (int x = x0; x < x1; ++x)
      if (!solid(x, y)) return false;
    return true;
  };
  // Each pass tries all four sides by one texel, which keeps growth even. The lambdas see the box
  // as already grown, so a new row is tested over its full present width. It ends after a pass in
  // which no side moved.
  for (bool grew = true; grew;) {
    grew = false;
    if (x0 > 0 && column(x0 - 1)) --x0, grew = true;
    if (x1 < image.width && column(x1)) ++x1, grew = true;
    if (y0 > 0 && row(y0 - 1)) --y0, grew = true;
    if (y1 < image.height && row(y1)) ++y1, grew = true;
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

const SpritePictures::TextPicture* SpritePictures::FindText(const std::string& key) {
  const auto it = texts_.find(key);
  if (it == texts_.end()) return nullptr;
  it->second.lastFrame = frame_;
  return &it->second;
}

const SpritePictures::TextPicture* SpritePictures::AddText(const std::string& key, const RgbaImage& fill,
                                                           const RgbaImage& outline, int outlinePx) {
  TextPicture text;
  text.lastFrame = frame_;
  // Half a page is the largest side that shares: 1024 for a page of 2048. Larger runs are recorded
  // as `apart` and take no room in the atlas.
  const int shared = atlas_.limits().pageSize / 2;
  const auto fits = [&](const RgbaImage& image) { return image.width <= shared && image.height <= shared; };
  if (fill.Empty()) {
    text.empty = true;
  } else if (!fits(fill) || (!outline.Empty() && !fits(outline))) {
    // A page of its own for one label would soon use up the pages.
    text.apart = true;
  } else {
    const std::optional<PictureAtlas::Slot> fillSlot = atlas_.Add(fill);
    std::optional<PictureAtlas::Slot> outlineSlot;
    if (fillSlot && !outline.Empty()) outlineSlot = atlas_.Add(outline);
    // A run needs both its parts. If only the fill found room, its texels stay unused until the
    // wipe at the next BeginFrame.
    if (!fillSlot || (!outline.Empty() && !outlineSlot)) {
      wipe_ = true;  // the pages are full: start them over next frame
      return nullptr;
    }
    ++made_;
    text.fill = *fillSlot;
    // Sizes leave the border out: a fill image 42 texels wide stores 40.
    text.width = fill.width - 2 * kBorder;
    text.height = fill.height - 2 * kBorder;
    if (outlineSlot) {
      text.outline = *outlineSlot;
      text.outlineWidth = outline.width - 2 * kBorder;
      text.outlineHeight = outline.height - 2 * kBorder;
      text.outlinePx = outlinePx;
    }
  }
  // Replaces an earlier record of the same key. The pointer survives later insertions, since
  // unordered_map does not move its elements, but not a wipe or the sweep in EndFrame.
  return &(texts_[key] = text);
}

void SpritePictures::Wipe() {
  pictures_.clear();
  texts_.clear();
  atlas_.Clear();
  wipe_ = false;
}

void SpritePictures::BeginFrame(std::uint64_t artGeneration, bool noMaking) {
  if (artGeneration != generation_ || wipe_) Wipe();
  generation_ = artGeneration;
  // With a budget of zero, Spend refuses from the first request on.
  budgetLeft_ = noMaking ? 0.0 : static_cast<double>(limits_.budgetPixels);
}

void SpritePictures::EndFrame() {
  ++frame_;
  // The sweep walks every record, so it runs on one frame in 60. With keepFrames at 600, a picture
  // last drawn in frame 100 goes when the counter reaches 720, the first multiple of 60 above 700.
  if (frame_ % 60 != 0) return;
  // Pictures not drawn for a while go; their texels come back when the pages start over.
  const std::uint64_t keep = static_cast<std::uint64_t>(std::max(limits_.keepFrames, 1));
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    std::erase_if(it->second, [&](const Picture& p) { return p.lastFrame + keep < frame_; });
    // A key whose list ran empty is removed as well, since Known tests only whether the key is
    // present.
    it = it->second.empty() ? pictures_.erase(it) : std::next(it);
  }
  std::erase_if(texts_, [&](const auto& entry) { return entry.second.lastFrame + keep < frame_; });
}

}  // namespace engine
