/*
 * Switches between the start screen, its menu panels and the level, hiding each change behind a
 * black fade. The open and close calls go through SwapPanel, and Play through PlayAction; both
 * hand their change as an action to FadeOutIn. FadeOutSequence darkens the picture, runs the
 * action and, if asked, continues into FadeInSequence.
 */
#include "engine/core/engine.h"
#include "level/gameplay.h"
#include "level/gameplay_parts.h"
#include "menus/online_manager.h"

#include <algorithm>
#include <utility>

using namespace gameplay_parts;

namespace {

constexpr float kFadeLength = 0.25f;  // seconds, each way

}  // namespace

// ---- fades and panels --------------------------------------------------------------------------

void Gameplay::SetFadeAlpha(float alpha) {
  if (fade) fade->color.a = alpha;
}

engine::Sequence Gameplay::FadeInSequence() {
  SetShown(fade, true);
  SetFadeAlpha(1);
  float elapsed = 0;
  while (elapsed < kFadeLength) {
    // Capped so the last step lands exactly on the end: frames of 0.1 s give elapsed 0.1, 0.2,
    // 0.25 and alpha 0.6, 0.2, 0.
    elapsed = std::min(kFadeLength, elapsed + engine::Time::deltaTime());
    SetFadeAlpha(1 - elapsed / kFadeLength);
    co_await engine::NextFrame();
  }
  SetShown(fade, false);
}

engine::Sequence Gameplay::FadeOutSequence(std::function<void()> action, bool thenFadeIn) {
  SetShown(fade, true);
  SetFadeAlpha(0);
  float elapsed = 0;
  while (elapsed < kFadeLength) {
    elapsed = std::min(kFadeLength, elapsed + engine::Time::deltaTime());
    SetFadeAlpha(elapsed / kFadeLength);
    co_await engine::NextFrame();
  }
  // The loop waits a frame after alpha reaches 1, so the action's changes happen behind full
  // black. An empty action is allowed and skipped.
  if (action) action();
  if (thenFadeIn) co_await FadeInSequence();
}

// Fades are not slotted: a second fade started during the first must still run its action.
void Gameplay::FadeOutIn(std::function<void()> action) {
  StartSequence(FadeOutSequence(std::move(action), true));
}
void Gameplay::FadeOut(std::function<void()> action) {
  StartSequence(FadeOutSequence(std::move(action), false));
}

// The start screen is always set opposite to the panel, so one function serves both directions.
void Gameplay::SwapPanel(engine::Ref<engine::GameObject> panel, bool open) {
  FadeOutIn([this, panel, open] {
    SetShown(startScreen, !open);
    SetShown(panel, open);
  });
}

void Gameplay::OpenSkins() { SwapPanel(skins, true); }
void Gameplay::CloseSkins() { SwapPanel(skins, false); }
void Gameplay::OpenLevels() { SwapPanel(levelScreen, true); }
void Gameplay::CloseLevels() { SwapPanel(levelScreen, false); }
void Gameplay::OpenSettings() { SwapPanel(settings, true); }
void Gameplay::CloseSettings() { SwapPanel(settings, false); }
void Gameplay::OpenModes() { SwapPanel(modes, true); }
void Gameplay::CloseModes() { SwapPanel(modes, false); }
void Gameplay::OpenDailyBonus() { SwapPanel(dailyBonus, true); }
void Gameplay::CloseDailyBonus() { SwapPanel(dailyBonus, false); }
void Gameplay::OpenUpdate() { SwapPanel(updateScreen, true); }
void Gameplay::CloseUpdate() { SwapPanel(updateScreen, false); }
void Gameplay::Play() {
  FadeOutIn([this] { PlayAction(); });
}

void Gameplay::PlayAction() {
  SetShown(hud, true);
  SetShown(startScreen, false);
  // Started while the picture is still black, so the arrival runs on as the fade clears.
  arrivalSequence_.Start(*this, ArrivalSequence());
  if (OnlineManager* online = OnlineManager::GetInstance()) online->GameStartedAchievement();
}
