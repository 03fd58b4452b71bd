/*
 * Calls GetInstance only to create the managers; a null result does not stop the scene load.
 */
#include "frame/empty_start.h"

#include "engine/core/engine.h"
#include "menus/online_manager.h"
#include "publisher/ads_manager.h"

void EmptyStart::Start() {
  AdsManager::GetInstance();
  OnlineManager::GetInstance();
  engine::SceneManager::LoadScene("Scene1");
}
