#include "menus/start_screen.h"

#include "engine/core/log.h"
#include "level/gameplay.h"
#include "menus/lang_mgr.h"

#include <string>

void StartScreen::OnEnable() {
  playPressed_ = false;
  const Gameplay* gameplay = Gameplay::Instance();
  const int32_t index = gameplay ? gameplay->GetLevelNumber() : 0;
  if (level) level->text = LangMgr::Instance().getWord("Level: ") + std::to_string(index + 1);
}

void StartScreen::Play() {
  if (playPressed_) return;
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  playPressed_ = true;
  if (click) click->Play();
  gameplay->Play();
}

void StartScreen::OpenLevels() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  engine::Log::Info("open levels");
  if (click) click->Play();
  gameplay->OpenLevels();
}
