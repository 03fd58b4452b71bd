/*
 * Puts an object and its descendants on one layer, parent first, whether they are active or not.
 */
#include "content/scenes/scene_layers.h"

namespace scene_layers {

void SetLayerRecursively(engine::GameObject& object, int layer) {
  object.layer = layer;
  const engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(*t.GetChild(i)->gameObject(), layer);
}

}  // namespace scene_layers
