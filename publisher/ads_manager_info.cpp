#include "publisher/ads_manager_info.h"

#include "menus/lang_mgr.h"

void AdsManagerInfo::Ensure() {
  if (!Instance) engine::GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>();
}

void AdsManagerInfo::Awake() {
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void AdsManagerInfo::Start() { LangMgr::Instance().init(); }
