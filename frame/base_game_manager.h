#pragma once
// Persistent managers: one object per manager class for the whole run, made on first use
// from the template named like the class and kept under the "GameManagers" holder.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "frame/staged_instance.h"

#include <string>
#include <string_view>

namespace game_manager_detail {
// The holder all persistent managers hang under; made once and kept across scene loads.
engine::Transform& Holder();
}  // namespace game_manager_detail

template <class T>
class BaseGameManager : public engine::Component {
 public:
  // The manager, or nullptr if its template is missing or carries no T (then the next
  // call tries again).
  static T* GetInstance() {
    if (T* live = s_instance.get()) return live;
    const std::string name(T::kManagerName);
    StagedInstance staged;
    engine::GameObject* copy = staged.Make(name);
    T* manager = copy ? copy->GetComponent<T>() : nullptr;
    if (!manager) {
      engine::Log::Error("Prefab for game manager " + name + " is not found");
      return nullptr;
    }
    s_instance = manager;
    staged.Release(copy, &game_manager_detail::Holder());
    return s_instance.get();
  }
  // The manager if one was made and still lives; never makes one.
  static T* Existing() { return s_instance.get(); }

 private:
  // Reads as none once the engine destroyed the manager (an engine shut down in a test).
  static inline engine::Ref<T> s_instance;
};
