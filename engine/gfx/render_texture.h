#pragma once
// A named off-screen picture that a camera draws into (Camera::targetTexture names
// it): its size is set by the scene, its pixels are whatever the last render left.
// Until a camera has drawn it, it holds no pixels and every user draws nothing.

#include "engine/core/object.h"
#include "engine/render/rgba_image.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class RenderTexture : public Component {
 public:
  std::string textureName;
  int width = 256;
  int height = 256;

  bool rendered() const { return !image_.Empty(); }
  // RGBA8, top row first; empty until the first render.
  const RgbaImage& image() const { return image_; }
  // Changes with every render, and no two renders anywhere share one, so a texture
  // made from the pixels knows when it is out of date.
  std::uint64_t version() const { return version_; }

  // Called by the camera renderer with the picture it drew (of this size).
  void Store(RgbaImage image);
  // Forgets the pixels: users draw nothing again until the next render.
  void Release();

  // The picture of that name in the loaded scene (active or not), or null.
  static RenderTexture* Find(std::string_view name);

 private:
  RgbaImage image_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
