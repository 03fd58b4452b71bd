#include "menus/start_screen.h"

#include "engine/core/log.h"
#include "level/gameplay.h"
#include "menus/lang_mgr.h"
#include "menus/online_manager.h"

#include <string>

void StartScreen::OnEnable() {
  playPressed_ = false;
  const Gameplay* gameplay = Gameplay::Instance();
  const int32_t index = gameplay ? gameplay->GetLevelNumber() : 0;
  if (level) level->text = LangMgr::Instance().getWord("Level: ") + std::to_string(index + 1);
  StartSequence(DailyBonusIndicator());
}

engine::Sequence StartScreen::DailyBonusIndicator() {
  if (dailyBonus) dailyBonus->Initialize();
  for (;;) {
    const OnlineManager* online = OnlineManager::GetInstance();
    const int32_t prize = online ? online->GetRewardSize() : 0;
    if (engine::SkeletonAnimation* icon = dailyBonus.get(); icon && prize > 0 && !dailyBonusActive) {
      icon->SetAnimation(0, "daily_bonus_active", true);
      dailyBonusActive = true;
    } else if (icon && prize <= 0 && dailyBonusActive) {
      icon->SetAnimation(0, "daily_bonus", true);
      dailyBonusActive = false;
    }
    co_await engine::Wait(1.0);
  }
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

void StartScreen::OpenDailyBonus() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  engine::Log::Info("open daily bonus");
  if (click) click->Play();
  gameplay->OpenDailyBonus();
}
