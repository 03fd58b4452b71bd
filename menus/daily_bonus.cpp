#include "menus/daily_bonus.h"

#include "engine/core/input.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "menus/online_manager.h"
#include "menus/skin_manager.h"

#include <cstdio>

namespace {

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* live = o.get()) live->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& c, bool shown) {
  if (T* live = c.get()) live->gameObject()->SetActive(shown);
}

void Play(const engine::Ref<engine::AudioSource>& sound) {
  if (engine::AudioSource* live = sound.get()) live->Play();
}

int32_t TimeTillBonus() {
  const OnlineManager* online = OnlineManager::GetInstance();
  return online ? online->GetTimeTillBonus() : -1;
}

int32_t RewardSize() {
  const OnlineManager* online = OnlineManager::GetInstance();
  return online ? online->GetRewardSize() : 0;
}

}  // namespace

std::string DailyBonus::FormatCountdown(int32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return text;
}

void DailyBonus::OnEnable() {
  SetShown(tapToEat, false);
  SetShown(wormBound, false);
  SetShown(connection, false);
  SetShown(timeLeft, false);
  SetShown(getButton, false);
  SetShown(playEveryDay, false);
  SetShown(prize, false);
  if (engine::SkeletonAnimation* b = bird.get()) {
    b->Initialize(true);
    if (SkinManager* skins = SkinManager::GetInstance()) b->SetSkin(skins->GetCurrentSkinName());
    b->SetAnimation(0, "bonus_idle", true);
  }
  SetShown(konfeti, true);
  SetShown(pshik, true);
  getClicked = false;
  // Rebuilt on every visit: a player who left before "GET" finds the prize (and the bites)
  // waiting again.
  scenario_.Start(*this, Scenario());
}

void DailyBonus::OnDisable() {
  scenario_.Stop();
  SetShown(konfeti, false);
  SetShown(pshik, false);
}

// The back key leaves the panel as its close button does; a prize not yet taken waits.
void DailyBonus::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseDailyBonus();
}

void DailyBonus::GetClicked() {
  Play(click);
  getClicked = true;
}

void DailyBonus::CloseDailyBonus() {
  Play(click);
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->CloseDailyBonus();
}

engine::Sequence DailyBonus::PlayOnce(engine::SkeletonAnimation& rig, const char* animation) {
  const engine::TrackEntry entry = rig.SetAnimation(0, animation, false);
  engine::WaitUntil done([entry] { return !entry.IsValid() || entry.IsComplete(); });
  co_await done;
}

void DailyBonus::EatOne(int32_t eaten) {
  if (engine::SkeletonAnimation* b = bird.get()) {
    b->SetAnimation(0, "bonus_eat", false);
    b->AddAnimation(0, "bonus_idle", true);
  }
  if (engine::SkeletonAnimation* w = wormBound.get()) {
    w->SetAnimation(0, "hit", false);
    w->AddAnimation(0, "idle", true);
  }
  Play(chvak);
  if (engine::ParticleSystem* p = pshik.get()) p->Play();
  SetShown(tapToEat, false);
  SetShown(prize, true);
  if (engine::ui::Text* t = prizeText.get()) t->text = std::to_string(eaten);
}

engine::Sequence DailyBonus::Scenario() {
  SetShown(connection, true);
  while (TimeTillBonus() == -1) co_await engine::NextFrame();
  SetShown(connection, false);
  SetShown(playEveryDay, true);
  SetShown(timeLeft, true);
  for (;;) {
    // The countdown rounds to whole seconds, so for the last half second before a prize it
    // reads 0 while the prize is not there yet: it keeps showing 00:00:00 until it is.
    for (int32_t s = TimeTillBonus(); s > 0 || RewardSize() == 0; s = TimeTillBonus()) {
      if (engine::ui::Text* t = timeLeftText.get()) t->text = FormatCountdown(s > 0 ? s : 0);
      co_await engine::NextFrame();
    }
    SetShown(playEveryDay, false);
    SetShown(timeLeft, false);
    if (engine::SkeletonAnimation* w = wormBound.get()) {
      SetShown(wormBound, true);
      w->Initialize(true);
      co_await PlayOnce(*w, "appear");
      w->SetAnimation(0, "idle", true);
    }
    SetShown(tapToEat, true);
    const int32_t reward = RewardSize();
    int32_t eaten = 0;
    while (eaten < reward) {
      // A tap anywhere on the screen is a bite.
      if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::Key::Space))
        EatOne(++eaten);
      co_await engine::NextFrame();
    }
    if (engine::SkeletonAnimation* w = wormBound.get()) co_await PlayOnce(*w, "hide");
    SetShown(getButton, true);
    while (!getClicked) co_await engine::NextFrame();
    getClicked = false;
    SetShown(getButton, false);
    SetShown(prize, false);
    if (engine::ParticleSystem* p = konfeti.get()) p->Play();
    Play(fireworks);
    // Paid only for an accepted claim. CoinsEarned writes the claim and the coins to disk in
    // one go; without a main manager the claim is written alone (and nothing is paid). A
    // claimed prize survives a power cut too: the sync follows at once.
    OnlineManager* online = OnlineManager::GetInstance();
    if (online && online->ClaimBonus()) {
      if (MainManager* main = MainManager::GetInstance()) main->CoinsEarned(reward);
      saved::WriteToDiskAndSync();
    }
    SetShown(playEveryDay, true);
    SetShown(timeLeft, true);
  }
}
