#pragma once
// Scene singletons: the one object of a class in the loaded scene, found on first use and
// forgotten when the scene (and with it the object) goes.

#include "engine/core/engine.h"
#include "engine/core/object.h"

template <class T>
class BaseSceneManager : public engine::Component {
 public:
  // The scene's first active T, or nullptr if the scene has none.
  static T* Instance() {
    if (T* live = s_instance.get()) return live;
    s_instance = engine::FindObjectOfType<T>();
    return s_instance.get();
  }

 private:
  // Reads as none once the engine destroyed the object, so a scene load forgets it.
  static inline engine::Ref<T> s_instance;
};
