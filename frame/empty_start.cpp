/*
 * Runs the manager makers in list order, then loads Scene1.
 */
#include "frame/empty_start.h"

#include "engine/core/engine.h"

void EmptyStart::Start() {
  for (void (*make)() : managers) make();
  engine::SceneManager::LoadScene("Scene1");
}
