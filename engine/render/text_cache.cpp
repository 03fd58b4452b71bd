/*
 * Turns UTF-8 text into white images, either as textures cached by Get or as plain pixels from
 * Render, with an optional second image for the outline. Both clamp their parameters, let Prepare
 * fetch a font and break the lines, and then rasterise through MakeSurface. Cached entries sit in
 * a list ordered by last use, with an index by key beside it. Entries used in the current frame
 * are kept until EndFrame, so their textures can still be drawn. Once the font fails to open,
 * nothing more is drawn.
 */
#include "engine/render/text_cache.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Open fonts are cheap but not free (each holds its own glyph cache).
constexpr std::size_t kMaxFonts = 8;
constexpr int kMaxOutlinePx = 32;

// Decodes one UTF-8 code point at `s[i]`; a broken sequence reads as U+FFFD of one byte
// so bad text from a file still lays out.
char32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  // Every failure below leaves the length at 1, so a caller always moves forward and resumes at
  // the next byte.
  length = 1;
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0xFFFD;
  }
  // The sequence would run past the end of the text, so its lead byte is reported as broken before
  // anything beyond is read.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return 0xFFFD;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = byte(i + static_cast<std::size_t>(k));
    if ((cc & 0xC0) != 0x80) return 0xFFFD;
    // Each continuation byte adds six bits: E8 BA AB starts as 8, becomes 0x23A and ends as
    // 0x8EAB, the character 身.
    cp = (cp << 6) | (cc & 0x3F);
  }
  length = static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Ideographs and kana: a line may break before and after any of them.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Closing punctuation never starts a line.
bool IsNoLineStart(char32_t cp) {
  constexpr char32_t kClosers[] = {',',    '.',    ';',    ':',    '!',    '?',    ')',    ']',
                                   '}',    0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1B, 0xFF1A, 0xFF1F,
                                   0xFF01, 0xFF09, 0x300D, 0x300F, 0x3011, 0x300B, 0x3009, 0x2026};
  return std::find(std::begin(kClosers), std::end(kClosers), cp) != std::end(kClosers);
}

// A newline is not listed because Wrap handles it before asking.
bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// U+2060 WORD JOINER: no line break between the characters on either side. Chinese has no blanks
// between words, so a text keeps a word like 身份证件 whole by joining its characters; the
// joiner itself is never drawn (fonts have no glyph for it and would draw a box).
constexpr char32_t kWordJoiner = 0x2060;
constexpr std::string_view kWordJoinerUtf8 = "\xE2\x81\xA0";

std::string WithoutJoiners(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t next = utf8.find(kWordJoinerUtf8, at);
    // When no joiner is left, `next - at` is a huge count, which substr cuts to the rest of the
    // text.
    out.append(utf8.substr(at, next - at));
    if (next == std::string_view::npos) break;
    at = next + kWordJoinerUtf8.size();
  }
  return out;
}

int TtfAlign(HAlign align) {
  switch (align) {
    case HAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case HAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case HAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// Working on bytes is fine in UTF-8: a space or tab byte never occurs inside a longer sequence.
void TrimSpaces(std::string& s, bool front) {
  if (front) {
    std::size_t k = 0;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    s.erase(0, k);
  } else {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, int faceIndex, Limits limits)
    : renderer_(renderer), fontPath_(std::move(fontPath)), faceIndex_(faceIndex), limits_(limits) {
  limits_.maxEntries = std::max<std::size_t>(limits_.maxEntries, 1);
}

// Fonts have to be closed before TTF_Quit, which is called only if this cache started the library.
// The renderer must still exist here, as the textures belong to it.
TextCache::~TextCache() {
  for (Entry& e : lru_) Destroy(e);
  for (FontSlot& f : fonts_) TTF_CloseFont(f.font);
  if (ttfStarted_) TTF_Quit();
}

// Clearing the image makes a second call harmless. The byte total is left to the caller, which
// subtracts `entry.bytes` itself.
void TextCache::Destroy(Entry& entry) {
  if (entry.image.fill != nullptr) SDL_DestroyTexture(entry.image.fill);
  if (entry.image.outline != nullptr) SDL_DestroyTexture(entry.image.outline);
  entry.image = {};
}

// Returns an open font for the size and outline, opening it on first use. The cache owns it, and a
// later call may close it to make room, so callers should not keep the pointer. A failure at one
// size turns text off for all sizes.
TTF_Font* TextCache::Font(int pixelSize, int outlinePx) {
  if (fontMissing_) return nullptr;
  ++fontClock_;
  for (FontSlot& f : fonts_) {
    if (f.pixelSize == pixelSize && f.outlinePx == outlinePx) {
      f.lastUse = fontClock_;
      return f.font;
    }
  }
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("render: cannot start SDL_ttf: ") + TTF_GetError() + "; text will not be drawn");
      fontMissing_ = true;
      return nullptr;
    }
    ttfStarted_ = true;
  }
  TTF_Font* font = TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, faceIndex_);
  if (font == nullptr) {
    // Logged once: a font that is not there now will not appear later in the run.
    Log::Error("render: cannot open font '" + fontPath_ + "' (face " + std::to_string(faceIndex_) +
               "): " + TTF_GetError() + "; text will not be drawn (check the font path setting)");
    fontMissing_ = true;
    return nullptr;
  }
  // The outline is a setting of the font object, so plain and outlined text of one size use
  // separate slots instead of switching it back and forth.
  if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
  // The victim is picked before the new font is stored, so the new one cannot be it. The font
  // fetched just before has the latest use and survives too while others are open.
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const FontSlot& a, const FontSlot& b) {
      return a.lastUse < b.lastUse;
    });
    TTF_CloseFont(oldest->font);
    fonts_.erase(oldest);
  }
  fonts_.push_back({pixelSize, outlinePx, font, fontClock_});
  return font;
}

// Fills lines greedily, one character at a time, and breaks at the last allowed place once a line
// grows too wide. Existing newlines stay and joiners are dropped, so the result can be rendered
// without further wrapping. It measures with the given font, which has to be the one the text is
// drawn in.
std::string TextCache::Wrap(TTF_Font* font, std::string_view utf8, int wrapPx) const {
  std::string out;
  std::string line;
  std::size_t lastBreak = std::string::npos;  // byte offset in `line` where a new line may begin
  char32_t prev = 0;
  bool joined = false;  // a word joiner stands between prev and the next character
  // A failed measurement counts as width 0, so the line is taken to fit.
  const auto width = [font](const std::string& s) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 1;
    const char32_t cp = DecodeUtf8(utf8, i, len);
    if (cp == '\n') {
      out += line;
      out += '\n';
      line.clear();
      lastBreak = std::string::npos;
      prev = 0;
      joined = false;
      i += len;
      continue;
    }
    // The joiner forbids a break before the next character only; the flag is cleared once that
    // character has been handled or a newline comes.
    if (cp == kWordJoiner) {
      joined = true;
      i += len;
      continue;
    }
    // Notes a break before the present character, after a blank or beside an ideograph. In "ab cd"
    // the c gives offset 3. Closing punctuation gives none, so it moves to the next line together
    // with the character before it.
    if (!joined && !line.empty() && !IsNoLineStart(cp) && !IsSpace(cp) &&
        (IsSpace(prev) || IsCjk(prev) || IsCjk(cp))) {
      lastBreak = line.size();
    }
    joined = false;
    const std::size_t cpStart = line.size();
    line.append(utf8.substr(i, len));
    i += len;
    prev = cp;
    // The character is already in the line, so its own width counts. A line's first character is
    // exempt: without that, a box narrower than one character would split off empty lines forever.
    if (cpStart > 0 && width(line) > wrapPx) {
      std::string rest;
      // If "ab cd" grows too wide at the d, it is cut at 3 into "ab " and "cd", and trimming
      // leaves "ab".
      if (lastBreak != std::string::npos && lastBreak > 0) {
        rest = line.substr(lastBreak);
        line.resize(lastBreak);
      } else {
        // One word wider than the box: break inside it rather than overflow.
        rest = line.substr(cpStart);
        line.resize(cpStart);
      }
      TrimSpaces(line, false);
      TrimSpaces(rest, true);
      out += line;
      out += '\n';
      line = std::move(rest);
      // The old offset belonged to the line just sent out and would point at the wrong place in
      // the new one.
      lastBreak = std::string::npos;
    }
  }
  out += line;
  return out;
}

// The alignment stays set on a shared font, so it is set before each use. A wrap width of 0 makes
// SDL_ttf break at newlines only, which keeps the breaks chosen by Wrap. White lets a tint give
// the final colour. The caller frees the surface.
SDL_Surface* TextCache::MakeSurface(TTF_Font* font, const std::string& text, HAlign align) {
  TTF_SetFontWrappedAlign(font, TtfAlign(align));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (surface == nullptr) Log::Warning(std::string("render: cannot rasterise text: ") + TTF_GetError());
  return surface;
}

SDL_Texture* TextCache::MakeTexture(TTF_Font* font, const std::string& text, HAlign align, int& w, int& h) {
  SDL_Surface* surface = MakeSurface(font, text, align);
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // Taken before the surface is freed; if no surface could be made, `w` and `h` are left as they
  // were.
  w = surface->w;
  h = surface->h;
  SDL_FreeSurface(surface);
  if (texture == nullptr) {
    Log::Warning(std::string("render: cannot make a text texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// False means there is nothing to draw, either because no font is available or because the text is
// blank. Both output arguments are usable only on true.
bool TextCache::Prepare(std::string_view utf8, int pixelSize, int wrapPx, TTF_Font*& font,
                        std::string& text) {
  font = Font(pixelSize, 0);
  if (font == nullptr) return false;
  // Text without a visible character would only make SDL_ttf complain.
  if (utf8.find_first_not_of(" \t\n") == std::string_view::npos) return false;
  text = wrapPx > 0 ? Wrap(font, utf8, wrapPx) : WithoutJoiners(utf8);
  return true;
}

// Succeeds as soon as the fill exists; a failed outline leaves the text without one. The bytes
// count four per texel for the cache's bound, so a 100 by 20 fill adds 8000.
bool TextCache::Rasterise(std::string_view utf8, int pixelSize, int outlinePx, int wrapPx, HAlign align,
                          Entry& entry) {
  TTF_Font* font = nullptr;
  std::string text;
  if (!Prepare(utf8, pixelSize, wrapPx, font, text)) return false;
  entry.image.fill = MakeTexture(font, text, align, entry.image.width, entry.image.height);
  if (entry.image.fill == nullptr) return false;
  entry.bytes =
      static_cast<std::size_t>(entry.image.width) * static_cast<std::size_t>(entry.image.height) * 4;
  if (outlinePx > 0) {
    // The outlined font gets the text already broken with the plain one. Its glyphs are wider, and
    // wrapping again could put the breaks elsewhere than in the fill.
    TTF_Font* outlined = Font(pixelSize, outlinePx);
    TextImage& img = entry.image;
    if (outlined != nullptr)
      img.outline = MakeTexture(outlined, text, align, img.outlineWidth, img.outlineHeight);
    if (img.outline != nullptr) {
      img.outlinePx = outlinePx;
      entry.bytes +=
          static_cast<std::size_t>(img.outlineWidth) * static_cast<std::size_t>(img.outlineHeight) * 4;
    }
  }
  return true;
}

namespace {

// The surface's coverage as white texels with `border` transparent ones round them. White
// everywhere, so a filtered edge fades the glyphs' own colour instead of mixing in black.
bool CopyCoverage(SDL_Surface* surface, int border, RgbaImage& out) {
  // Takes over the surface and frees it on every path, so callers must not touch it afterwards.
  // RGBA32 keeps alpha in the fourth byte on any byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) return false;
  out.width = rgba->w + 2 * border;
  out.height = rgba->h + 2 * border;
  out.pixels.assign(out.ByteSize(), 255);
  for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 0;
  const bool locked = SDL_LockSurface(rgba) == 0;
  if (locked) {
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, as SDL may pad them beyond width times four.
      const auto* row =
          static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      std::uint8_t* dst = &out.pixels[(static_cast<std::size_t>(y + border) * out.width + border) * 4];
      for (int x = 0; x < rgba->w; ++x) dst[x * 4 + 3] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return locked;
}

}  // namespace

// Does the work of Rasterise without textures: the cache's entries stay untouched and no renderer
// is needed. Both outputs are cleared first, so nothing from an earlier call remains. As in
// Rasterise, a missing outline does not fail the call.
bool TextCache::Render(std::string_view utf8, int pixelSize, int outlinePx, int wrapPx, HAlign align,
                       int border, RgbaImage& fill, RgbaImage& outline) {
  fill = {};
  outline = {};
  if (utf8.empty() || fontMissing_) return false;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  outlinePx = std::clamp(outlinePx, 0, kMaxOutlinePx);
  wrapPx = std::max(wrapPx, 0);
  border = std::max(border, 0);
  TTF_Font* font = nullptr;
  std::string text;
  if (!Prepare(utf8, pixelSize, wrapPx, font, text)) return false;
  SDL_Surface* surface = MakeSurface(font, text, align);
  if (surface == nullptr || !CopyCoverage(surface, border, fill)) return false;
  if (outlinePx > 0) {
    TTF_Font* outlined = Font(pixelSize, outlinePx);
    SDL_Surface* grown = outlined != nullptr ? MakeSurface(outlined, text, align) : nullptr;
    if (grown != nullptr && !CopyCoverage(grown, border, outline)) outline = {};
  }
  return true;
}

void TextCache::Key(std::string& out, std::string_view utf8, int pixelSize, int outlinePx, int wrapPx,
                    HAlign align) {
  out.assign(utf8);
  // Clamped just as in Get and Render, so requests that come out the same share a key: an outline
  // of -3 equals one of 0. The parameters are a tail of fixed length, so text of any content
  // cannot be confused with them.
  const int params[4] = {std::clamp(pixelSize, 1, kMaxPixelSize), std::clamp(outlinePx, 0, kMaxOutlinePx),
                         std::max(wrapPx, 0), static_cast<int>(align)};
  out.push_back('\0');
  out.append(reinterpret_cast<const char*>(params), sizeof(params));
}

// Uses the same font size limits and the same Wrap as drawing, so the lines match what is shown.
// The result is empty when there is no font.
std::string TextCache::Lines(std::string_view utf8, int pixelSize, int wrapPx) {
  TTF_Font* font = Font(std::clamp(pixelSize, 1, kMaxPixelSize), 0);
  if (font == nullptr) return {};
  return wrapPx > 0 ? Wrap(font, utf8, wrapPx) : WithoutJoiners(utf8);
}

// The returned image stays valid for the current frame; after EndFrame it may be evicted, so
// callers ask again each frame. Null covers empty text, a missing font and a cached failure alike.
const TextImage* TextCache::Get(std::string_view utf8, int pixelSize, int outlinePx, int wrapPx,
                                HAlign align) {
  if (utf8.empty() || fontMissing_ || renderer_ == nullptr) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  outlinePx = std::clamp(outlinePx, 0, kMaxOutlinePx);
  wrapPx = std::max(wrapPx, 0);

  Key(keyScratch_, utf8, pixelSize, outlinePx, wrapPx, align);

  const auto found = index_.find(keyScratch_);
  if (found != index_.end()) {
    // Splicing moves the list node itself, so the iterator in the index and image pointers already
    // handed out stay valid.
    lru_.splice(lru_.begin(), lru_, found->second);
    found->second->lastFrame = frame_;
    return found->second->image.fill != nullptr ? &found->second->image : nullptr;
  }

  Entry entry;
  entry.key = keyScratch_;
  entry.lastFrame = frame_;
  // A failed rasterisation is cached as an empty entry so it is not retried every frame.
  Rasterise(utf8, pixelSize, outlinePx, wrapPx, align, entry);
  if (fontMissing_) return nullptr;
  bytes_ += entry.bytes;
  lru_.push_front(std::move(entry));
  // The key is read from the list because `entry` was moved from just above.
  index_.emplace(lru_.front().key, lru_.begin());
  // The new entry carries the current frame, so this call cannot evict it and front() below is
  // still the same one.
  Evict(true);
  return lru_.front().image.fill != nullptr ? &lru_.front().image : nullptr;
}

void TextCache::Evict(bool keepCurrentFrame) {
  while (!lru_.empty() && (lru_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
    Entry& victim = lru_.back();
    // Still referenced by this frame's draw list: over the bound until the frame ends.
    if (keepCurrentFrame && victim.lastFrame == frame_) break;
    bytes_ -= victim.bytes;
    Destroy(victim);
    // The index goes first, as the key it is looked up by lives in the list node.
    index_.erase(victim.key);
    lru_.pop_back();
  }
}

void TextCache::Forget(const std::string& key) {
  const auto found = index_.find(key);
  // An entry used this frame may still be waiting to be drawn, so it is left alone.
  if (found == index_.end() || found->second->lastFrame == frame_) return;
  // Copied out because erasing from the index invalidates `found`, while the list iterator is
  // still needed.
  const auto entry = found->second;
  bytes_ -= entry->bytes;
  Destroy(*entry);
  index_.erase(found);
  lru_.erase(entry);
}

void TextCache::EndFrame() {
  // Counting up first ends the protection of the frame just drawn. Evict may then destroy its
  // textures, so this has to come after they were drawn.
  ++frame_;
  Evict(false);
}

}  // namespace engine
