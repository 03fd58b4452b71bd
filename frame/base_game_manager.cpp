/*
 * Looks the holder up by name on each call and creates it only when none exists.
 */
#include "frame/base_game_manager.h"

namespace game_manager_detail {

engine::Transform& Holder() {
  engine::Engine& e = engine::Engine::Current();
  // Inactive objects count too, or a second holder could be made.
  engine::GameObject* holder = e.FindByName("GameManagers", /*includeInactive=*/true);
  if (!holder) {
    holder = engine::GameObject::Create("GameManagers");
    engine::DontDestroyOnLoad(holder);
  }
  return holder->transform();
}

}  // namespace game_manager_detail
