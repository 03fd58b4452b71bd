/*
 * Waits inside a sequence, so frames keep running during the pause.
 */
#include "frame/logos.h"

#include "engine/core/engine.h"

void Logos::Start() { StartSequence(GotoSence()); }

engine::Sequence Logos::GotoSence() {
  co_await engine::Wait(2.0);
  engine::SceneManager::LoadScene(1);
}
