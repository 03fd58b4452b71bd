#include "engine/gfx/render_texture.h"

#include "engine/core/engine.h"

namespace engine {
namespace {
std::uint64_t nextVersion = 1;
}  // namespace

void RenderTexture::Store(RgbaImage image) {
  image_ = std::move(image);
  version_ = nextVersion++;
}

void RenderTexture::Release() {
  image_ = {};
  version_ = nextVersion++;
}

RenderTexture* RenderTexture::Find(std::string_view name) {
  if (name.empty() || !Engine::HasCurrent()) return nullptr;
  // A plain walk rather than FindObjectsOfType: the trail asks every frame, and this
  // allocates nothing.
  for (const auto& object : Engine::Current().objects()) {
    if (object->isDestroying()) continue;
    for (const auto& component : object->components()) {
      auto* picture = dynamic_cast<RenderTexture*>(component.get());
      if (picture && !picture->isDestroying() && picture->textureName == name) return picture;
    }
  }
  return nullptr;
}

}  // namespace engine
