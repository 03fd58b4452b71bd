#pragma once
// The first step of most scene builders: a named child object, shown or hidden from the start.

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace scene_kit {

// A child of `parent` (none: a scene root) that starts active or not.
inline engine::GameObject* Make(const char* name, engine::Transform* parent, bool active = true) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->SetActive(active);
  return o;
}

}  // namespace scene_kit
