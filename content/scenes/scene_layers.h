#pragma once
// The object layers the game's cameras cull by (GameObject::layer): the main camera
// draws everything but the photo panel, the trail camera only the bird, the photo
// camera only the photo panel.

#include "engine/gfx/camera.h"

#include <cstdint>

namespace scene_layers {

inline constexpr int kDefault = 0;
inline constexpr int kBird = 8;
inline constexpr int kPhoto = 9;

inline constexpr std::uint32_t kMainCameraMask = engine::kAllLayers & ~engine::LayerBit(kPhoto);

// Puts `object` and everything under it on `layer`.
void SetLayerRecursively(engine::GameObject& object, int layer);

}  // namespace scene_layers
