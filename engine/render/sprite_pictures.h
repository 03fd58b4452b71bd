#pragma once
// Pictures of art drawn once and reused: a sprite's (or a rig attachment's) shapes at the
// stretch they are shown at, rasterised off screen by SDL's software renderer, packed into
// a PictureAtlas and then drawn as one textured quad a frame. A picture is found again by
// what drew it, the box it was drawn in and its stretch: within `scaleTolerance` of the one
// it was made at it is reused (so a small pulse does not re-make it every frame), beyond
// that another is made. Making costs pixels from a per-frame budget; the canvas draws what
// the budget leaves out as shapes for that frame. Text runs live in the same pages, found again
// by their text and pixel size (see TextPicture). Internal to the renderer.

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/rgba_image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class OffscreenTarget;

class SpritePictures {
 public:
  struct Limits {
    PictureAtlas::Limits atlas;
    long long budgetPixels = 3'000'000;  // texels made a frame at most
    float scaleTolerance = 0.05f;        // relative stretch a picture is reused within
    int maxSide = 2048;                  // larger pictures are drawn as shapes
    int keepFrames = 600;                // a picture not drawn for this long is forgotten
  };
  // What drew a picture: an art function or a rig attachment, and the box it drew into.
  struct Key {
    const void* source = nullptr;
    float halfX = 0, halfY = 0;
    std::uint32_t tag = 0;  // more of what the drawing depends on, when `source` may be reused
    bool operator==(const Key&) const = default;
  };
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Picture {
    PictureAtlas::Slot slot;       // empty: the drawing leaves nothing at this stretch
    float scaleX = 1, scaleY = 1;  // target pixels per unit along the box's axes when made
    Vector2 origin;                // texel position of the box's centre
    bool shapes = false;           // too large or not a plain drawing: draw it as shapes
    bool opaque = false;           // every texel inside the border is opaque
    // A large picture's fully opaque middle, an upright box of texels of the slot (empty when
    // small or see-through there): what is drawn under it where it lands texel on pixel is hidden.
    Box core;
    std::uint64_t lastFrame = 0;
  };
  // A text run rasterised at its pixel size in white, drawn tinted: one picture serves
  // every colour of the same text.
  struct TextPicture {
    PictureAtlas::Slot fill, outline;  // border included; no outline: no texture
    int width = 0, height = 0;         // fill texels, border left out
    int outlineWidth = 0, outlineHeight = 0, outlinePx = 0;
    bool empty = false;  // nothing to draw (blank text, no font)
    bool apart = false;  // too large for a shared page: drawn from a texture of its own
    std::uint64_t lastFrame = 0;
  };
  // Every picture's texels have one transparent texel round them.
  static constexpr int kBorder = 1;
  // Pictures of at least this many texels get their opaque middle found (a pass over it once).
  static constexpr long long kCoreMinTexels = 256 * 256;
  // The largest upright box of fully opaque texels grown from the middle texel, a row or a
  // column at a time on whichever side still can (a disc gives about its inscribed square, a
  // rounded panel nearly all of itself); empty when the middle shows through.
  static Box OpaqueCore(const RgbaImage& image);

  SpritePictures(SDL_Renderer* renderer, const Limits& limits);
  ~SpritePictures();
  SpritePictures(const SpritePictures&) = delete;
  SpritePictures& operator=(const SpritePictures&) = delete;

  // The picture of `key` nearest the stretch (within the tolerance), marked as used; null
  // when there is none yet.
  const Picture* Find(const Key& key, float scaleX, float scaleY);
  // Whether any picture of `key` is kept, at whatever stretch.
  bool Known(const Key& key) const { return pictures_.count(key) != 0; }
  // Takes `pixels` from this frame's budget; false (and takes nothing) when it is spent.
  bool Spend(double pixels);
  // Takes `pixels` more (or gives back, negative) once a making's true size is known, so
  // the frame's later makings see what this one really cost.
  void Charge(double pixels) { budgetLeft_ -= pixels; }
  // Makes the picture from the triangles `list` received since `mark` (in picture pixels,
  // y down, the box's centre at `centre`). Null when it cannot be made this frame; it
  // is then drawn as shapes, and tried again next frame if only the room ran out.
  const Picture* Make(const Key& key, float scaleX, float scaleY, Vector2 centre, const DrawList& list,
                      const DrawList::Mark& mark);
  // Remembers that `key` at this stretch is to be drawn as shapes (e.g. it draws text).
  const Picture* MarkShapes(const Key& key, float scaleX, float scaleY);

  // The text run of `key` (TextCache::Key), marked as used; null when it is not made yet.
  const TextPicture* FindText(const std::string& key);
  // Keeps the run rasterised into `fill` and `outline` (both with kBorder; `outline` empty
  // when there is none; `fill` empty: the text draws nothing). Null when the pages are full
  // (started over next frame): draw it some other way this frame.
  const TextPicture* AddText(const std::string& key, const RgbaImage& fill, const RgbaImage& outline,
                             int outlinePx);

  // Starts a frame: a fresh budget; everything is forgotten if the art changed or the
  // pages ran full last frame (never mid-frame: quads already sent point into the pages).
  // `noMaking`: this frame makes nothing (its budget is zero).
  void BeginFrame(std::uint64_t artGeneration, bool noMaking = false);
  void EndFrame();
  // See PictureAtlas::WhitePage.
  SDL_Texture* WhitePage(Vector2& uv) { return atlas_.WhitePage(uv); }
  // See PictureAtlas::Pixels.
  const RgbaImage* PagePixels(const SDL_Texture* page) const { return atlas_.Pixels(page); }

  std::size_t size() const;
  std::size_t TextCount() const { return texts_.size(); }
  std::size_t MadeCount() const { return made_; }  // pictures made so far
  const PictureAtlas& atlas() const { return atlas_; }
  const Limits& limits() const { return limits_; }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  Picture& Add(const Key& key, float scaleX, float scaleY);
  bool EnsureMaker(int width, int height);
  void Wipe();

  SDL_Renderer* renderer_;
  Limits limits_;
  PictureAtlas atlas_;
  // Where pictures are drawn before they are read back: a texture of the target's own
  // renderer where it can draw into one (a GL target rasterises far faster than SDL's
  // software renderer), else an off-screen software surface.
  std::unique_ptr<OffscreenTarget> maker_;
  SDL_Texture* makerTexture_ = nullptr;
  int makerWidth_ = 0, makerHeight_ = 0;
  bool drawOnTarget_ = false;
  std::unordered_map<Key, std::vector<Picture>, KeyHash> pictures_;
  std::unordered_map<std::string, TextPicture> texts_;
  std::uint64_t frame_ = 1;
  std::uint64_t generation_ = 0;
  double budgetLeft_ = 0;
  bool wipe_ = false;
  std::size_t made_ = 0;
  // Scratch, kept between pictures.
  std::vector<DrawList::Run> runs_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  RgbaImage image_;
  std::vector<std::uint8_t> dilated_;
};

}  // namespace engine
