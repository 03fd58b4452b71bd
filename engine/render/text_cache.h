#pragma once
// Rasterised text for one renderer: SDL2_ttf fonts by pixel size and a bounded cache
// of text textures, least recently used first out. Internal to the renderer.

#include "engine/render/rgba_image.h"
#include "engine/render/text_style.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// White glyphs on transparent texels; the canvas tints them with vertex colours, so
// one texture serves every colour of the same text.
struct TextImage {
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;  // the glyphs grown by outlinePx, drawn underneath
  int width = 0;                   // fill size in pixels
  int height = 0;
  int outlinePx = 0;
  int outlineWidth = 0;  // outline texture size in pixels
  int outlineHeight = 0;
};

class TextCache {
 public:
  struct Limits {
    std::size_t maxEntries = 256;
    std::size_t maxBytes = std::size_t{32} << 20;
  };
  static constexpr int kMaxPixelSize = 512;

  TextCache(SDL_Renderer* renderer, std::string fontPath, int faceIndex, Limits limits);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text rasterised at `pixelSize`, wrapped to `wrapPx` (0: only at '\n'). Null when
  // there is nothing to draw: empty text, a missing font (logged once) or an SDL
  // failure. Entries used in the current frame are never evicted before EndFrame.
  const TextImage* Get(std::string_view utf8, int pixelSize, int outlinePx, int wrapPx, HAlign align);
  // The text rasterised as Get would, into plain images instead of textures (for picture
  // pages): white glyphs, coverage in alpha, `border` transparent white texels round each.
  // `outline` is left empty when there is none. False when Get would give null.
  bool Render(std::string_view utf8, int pixelSize, int outlinePx, int wrapPx, HAlign align, int border,
              RgbaImage& fill, RgbaImage& outline);
  // What tells one rasterised text from another (Get's and Render's parameters, limited as
  // they limit them), into `out`: its storage is reused, so a lookup allocates nothing.
  static void Key(std::string& out, std::string_view utf8, int pixelSize, int outlinePx, int wrapPx,
                  HAlign align);
  // The text as Get lays it out at `pixelSize` and `wrapPx`: its lines joined by '\n', word
  // joiners (U+2060, which forbid a break) dropped. Empty when the font is missing.
  std::string Lines(std::string_view utf8, int pixelSize, int wrapPx);
  // Lets the texture of `key` (see Key) go, unless the current frame drew it: the text is
  // drawn from elsewhere now.
  void Forget(const std::string& key);
  // Closes the frame: entries beyond the bound may go now.
  void EndFrame();

  bool FontMissing() const { return fontMissing_; }
  std::size_t EntryCount() const { return lru_.size(); }
  std::size_t Bytes() const { return bytes_; }
  const std::string& FontPath() const { return fontPath_; }

 private:
  struct Entry {
    std::string key;
    TextImage image;
    std::size_t bytes = 0;
    std::uint64_t lastFrame = 0;
  };
  struct FontSlot {
    int pixelSize = 0;
    int outlinePx = 0;
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };

  TTF_Font* Font(int pixelSize, int outlinePx);
  bool Rasterise(std::string_view utf8, int pixelSize, int outlinePx, int wrapPx, HAlign align, Entry& entry);
  std::string Wrap(TTF_Font* font, std::string_view utf8, int wrapPx) const;
  // The text a font draws for `utf8` (wrapped, joiners dropped); false when nothing would show.
  bool Prepare(std::string_view utf8, int pixelSize, int wrapPx, TTF_Font*& font, std::string& text);
  SDL_Surface* MakeSurface(TTF_Font* font, const std::string& text, HAlign align);
  SDL_Texture* MakeTexture(TTF_Font* font, const std::string& text, HAlign align, int& w, int& h);
  void Evict(bool keepCurrentFrame);
  void Destroy(Entry& entry);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  int faceIndex_;
  Limits limits_;
  bool ttfStarted_ = false;
  bool fontMissing_ = false;
  std::uint64_t frame_ = 1;
  std::uint64_t fontClock_ = 0;
  std::size_t bytes_ = 0;
  std::vector<FontSlot> fonts_;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::string keyScratch_;  // reused so a cache hit allocates nothing
};

}  // namespace engine
