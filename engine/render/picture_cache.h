#pragma once
// The textures of off-screen pictures drawn into a target: one per picture, uploaded
// again only when the picture changed, and let go once a frame no longer draws it.
// Internal to the renderer.

#include "engine/render/rgba_image.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The texture showing `image` as it was at `version` (a number that changes whenever
  // the pixels do and is never reused); null (logged once) when the renderer refuses.
  SDL_Texture* Get(const RgbaImage& image, std::uint64_t version);
  // Releases the textures that no draw asked for since the last call.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    const RgbaImage* image = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  std::vector<Entry> entries_;
  bool warned_ = false;
};

}  // namespace engine
