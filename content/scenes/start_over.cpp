#include "content/scenes/start_over.h"

#include "content/scenes/identity_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "frame/main_manager.h"
#include "frame/music_manager.h"
#include "menus/online_manager.h"
#include "menus/skin_manager.h"
#include "publisher/timer_manager.h"

namespace {

// Off at once (it must not write what it holds back into the store this frame) and gone at the
// end of the frame, before the next scene loads and makes its managers again from the store.
void Forget(engine::Component* manager) {
  if (manager == nullptr) return;
  manager->gameObject()->SetActive(false);
  engine::Destroy(manager->gameObject());
}

}  // namespace

void StartAgainAsNewPlayer() {
  engine::Log::Info("starting again as a new player");
  // Coins, birds, the daily prize's series and the play time; the music too, which a first start
  // only begins on the start screen.
  Forget(MainManager::Existing());
  Forget(SkinManager::Existing());
  Forget(OnlineManager::Existing());
  Forget(MusicManager::Existing());
  // The limits for minors belong to the verdict that was deleted: the identity scene makes them
  // again for whoever comes next.
  if (TimerManager* timers = TimerManager::Instance.get()) {
    TimerManager::Instance.reset();
    Forget(timers);
  }
  engine::SceneManager::LoadScene(kIdentitySceneName);
}
