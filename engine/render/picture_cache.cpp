/*
 * Keeps one static texture per picture, found by the picture's address, and uploads pixels only
 * when the version given to Get differs from the stored one. Get marks its entry as used; EndFrame
 * clears the marks and drops entries left unmarked, so it belongs after the frame's last Get. Each
 * entry owns its texture.
 */
#include "engine/render/picture_cache.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <string>

namespace engine {

PictureCache::~PictureCache() {
  for (Entry& e : entries_) {
    if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
  }
}

SDL_Texture* PictureCache::Get(const RgbaImage& image, std::uint64_t version) {
  // SDL reads width * 4 bytes for each of height rows straight from the vector, so the byte count
  // has to match first.
  if (renderer_ == nullptr || image.Empty() || image.pixels.size() != image.ByteSize()) return nullptr;
  Entry* entry = nullptr;
  for (Entry& e : entries_) {
    if (e.image == &image) entry = &e;
  }
  if (entry == nullptr) entry = &entries_.emplace_back(Entry{&image});
  entry->used = true;
  if (entry->texture != nullptr && entry->version == version) return entry->texture;
  // A texture's size is fixed at creation; a picture of unchanged size keeps its texture and only
  // gets new pixels.
  if (entry->texture != nullptr && (entry->width != image.width || entry->height != image.height)) {
    SDL_DestroyTexture(entry->texture);
    entry->texture = nullptr;
  }
  if (entry->texture == nullptr) {
    // RGBA32 names the bytes R, G, B, A in memory, the order the picture keeps them in.
    entry->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (entry->texture == nullptr) {
      if (!warned_) {
        Log::Warning("render: cannot make a " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + " picture texture: " + SDL_GetError());
        warned_ = true;
      }
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    entry->width = image.width;
    entry->height = image.height;
  }
  if (SDL_UpdateTexture(entry->texture, nullptr, image.pixels.data(), image.width * 4) != 0) {
    if (!warned_) {
      Log::Warning(std::string("render: cannot upload a picture: ") + SDL_GetError());
      warned_ = true;
    }
    return nullptr;
  }
  entry->version = version;
  return entry->texture;
}

void PictureCache::EndFrame() {
  // The predicate also does the bookkeeping: Entry has no destructor, so a dropped entry's texture
  // must be destroyed here.
  std::erase_if(entries_, [](Entry& e) {
    if (e.used) {
      e.used = false;
      return false;
    }
    if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    return true;
  });
}

}  // namespace engine
