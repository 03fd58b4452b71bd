/*
 * Ends a level and keeps what it earned. Finish decides whether an end may happen now, and
 * FinishSequence stops the running effects and then either offers a revive or leads through
 * ShowFinalScreen to WinScreen or FailScreen, which run behind a fade. The rest stores stars and
 * unlocked levels, reads facts from level templates, and handles pausing, restarting and sharing.
 * isPaused, trimphSecond and pendingFinish are the shared state that keeps one end from following
 * another.
 */
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/music_manager.h"
#include "frame/saved_state.h"
#include "frame/staged_instance.h"
#include "level/camera_behavior.h"
#include "level/gameplay.h"
#include "level/gameplay_parts.h"
#include "level/hen.h"
#include "level/insect.h"
#include "menus/online_manager.h"
#include "publisher/ads_manager.h"
#include "publisher/ads_manager_info.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

using namespace gameplay_parts;

namespace {

constexpr float kReviveOfferShare = 0.25f;  // at most this share of good seeds left

}  // namespace

// ---- the end of a level ------------------------------------------------------------------------

void Gameplay::Finish(bool isFailed) {
  // A win is already playing out here while isPaused is still false, so without this test a late
  // failure could start a second end over it.
  if (trimphSecond) return;
  if (isPaused) {
    // Effects that run on under the pause menu (a colour switch ending, say) may end the
    // level; nothing would ask again after the menu closes, so the end waits for UnPause.
    if (pausedByPlayer && !arriving && pendingFinish == 0) pendingFinish = isFailed ? 2 : 1;
    return;
  }
  finishSequence_.Start(*this, FinishSequence(isFailed));
}

// Runs one end of the level: effects are shut down first, then a failure takes the revive or lose
// branch, and a win plays the explosion for a second before its screen.
engine::Sequence Gameplay::FinishSequence(bool isFailed) {
  EndColorSwitch();
  DisableColorSwitch();
  // The UFO's sequence goes before its visuals, so it can't move the UFO or fire again at a level
  // that is ending.
  ufoSequence_.Stop();
  if (fireCounter > 0) FinishFire();
  if (freezeTimer > 0) FinishFreeze();
  if (isUFOInTheSky) FinishUFO();
  // The per-frame work that hides the bar stops with a failure, so the bar is told here.
  UpdatePowerupBar();

  Level* level = currentLevel.get();
  if (isFailed) {
    // Set before the first wait, so that another Finish during the delay is refused.
    isPaused = true;
    const int32_t left = level ? level->SeedsLeft() : 0;
    const int32_t onStart = level ? level->GoodSeedsOnStart() : 0;
    // Rounded up, so small levels still get an offer: with 10 good seeds at the start, 10 * 0.25 =
    // 2.5 becomes 3, and 3 or fewer left qualifies while 4 does not.
    const bool fewLeft =
        left <= static_cast<int32_t>(std::ceil(static_cast<double>(onStart) * kReviveOfferShare));
    // The flag is set when the offer is made, not when it is accepted, so a second failure in the
    // same level goes straight to the lose branch.
    if (!revived && fewLeft) {
      AdsManager::GetInstance();
      revived = true;
      const bool isWatermelon = level && level->GetFruitType() == Level::FruitType::Watermelon;
      co_await engine::Wait(0.25);
      if (hud) hud->ShowRevive();
      // Revive makes the same watermelon test before calling Down, so the two must change together
      // or the camera moves one way only.
      if (!isWatermelon) {
        if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Up();
      }
      co_return;  // the offer decides what comes next
    }
    if (hud) hud->Failed();
    co_await engine::Wait(1.0);
    ShowFinalScreen(true);
    co_return;
  }

  if (hud) hud->Completed();
  if (level) {
    // The level object itself must live on past this, as WinScreen still reads its star times and
    // destroys it.
    level->Clean();
    if (finalExplosion) {
      if (engine::Transform* centre = level->GetCenterOfExplosion()) {
        finalExplosion->transform().SetPosition(centre->position());
      }
      finalExplosion->SetAnimation(0, "explode_big", false);
    }
  }
  PlaySound(finalExplosionSound);
  if (fruitParts) fruitParts->Play();
  if (fruitParts2) fruitParts2->Play();
  if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Shake();
  trimphSecond = true;
  co_await engine::Wait(1.0);
  // No wait stands between these two lines, so Finish is refused without a gap: by trimphSecond up
  // to here and by isPaused afterwards.
  trimphSecond = false;
  isPaused = true;
  ShowFinalScreen(false);
}

// isPaused has to be cleared first, because the Finish at the end is refused while it is set. That
// last check covers a level with no seeds left at the moment of revival, which then counts as won.
void Gameplay::Revive() {
  isPaused = false;
  if (Hen* hen = Hen::Instance()) hen->Run();
  Level* level = currentLevel.get();
  if (!level || level->GetFruitType() != Level::FruitType::Watermelon) {
    if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Down();
  }
  if (level && level->SeedsLeft() <= 0) Finish(false);
}

// The screen functions destroy the level, so they are handed to the fade and run only once the
// picture is black.
void Gameplay::ShowFinalScreen(bool isFailed) {
  engine::Log::Info(std::string("游戏结束------------------------") + (isFailed ? "True" : "False"));
  if (AdsManagerInfo* info = AdsManagerInfo::Instance.get()) info->AddInsertScreenAds([] {});
  if (isFailed) {
    FadeOutIn([this] { FailScreen(); });
  } else {
    FadeOutIn([this] { WinScreen(); });
  }
}

void Gameplay::DestroyLevel() {
  Level* level = currentLevel.get();
  if (!level) return;
  // The insect is reached through the level and destroyed by its own call, so it has to be fetched
  // while the level is still there.
  if (Insect* insect = level->GetInsect()) engine::Destroy(insect->gameObject());
  engine::Destroy(level->gameObject());
}

void Gameplay::WinScreen() {
  Level* level = currentLevel.get();
  // Read before the level goes; the defaults are a fresh template's.
  const float t3 = level ? level->GetTimeFor3Stars() : 10.0f;
  const float t2 = level ? level->GetTimeFor2Stars() : 20.0f;
  DestroyLevel();
  SetShown(hud, false);
  const int32_t n = std::clamp(currentLevelNumber, 0, levelsCount - 1);
  // Copied before SaveStars overwrites the entry, since the final screen is given both the old and
  // the new count.
  const int32_t starsBefore = stars[static_cast<size_t>(n)];
  if (starsBefore == 0) {
    if (OnlineManager* online = OnlineManager::GetInstance()) online->LevelPassedAchievement(n);
  }
  // The limits are inclusive. With 10 and 20 seconds, a time of 10 earns 3 stars, 14 earns 2 and
  // 25 earns 1; a finished level earns at least 1.
  const int32_t earned = timer <= t3 ? 3 : (timer <= t2 ? 2 : 1);
  SaveStars(earned, false);
  UnlockLevel(n + 1, false);
  SetShown(finalScreen, true);
  if (finalScreen) finalScreen->Init(false, starsBefore, stars[static_cast<size_t>(n)]);
  // The level is over: what it earned (stars, the next level, the worms' coins) goes to disk
  // in one commit that survives even a power cut.
  saved::WriteToDiskAndSync();
}

// The same star count is passed as before and after, because a loss changes nothing in the record.
void Gameplay::FailScreen() {
  DestroyLevel();
  SetShown(hud, false);
  const int32_t n = std::clamp(currentLevelNumber, 0, levelsCount - 1);
  SetShown(finalScreen, true);
  if (finalScreen) finalScreen->Init(true, stars[static_cast<size_t>(n)], stars[static_cast<size_t>(n)]);
  // A lost level still earned its worms' coins.
  saved::WriteToDiskAndSync();
}

// ---- progress ----------------------------------------------------------------------------------

void Gameplay::SaveStars(int32_t s, bool write) {
  const int32_t n = currentLevelNumber;
  // A number out of range is ignored here, whereas the end screens clamp it. A result no better
  // than the stored one causes no write and no report.
  if (n < 0 || n >= levelsCount || s <= stars[static_cast<size_t>(n)]) return;
  stars[static_cast<size_t>(n)] = s;
  std::string digits;
  digits.reserve(levelsCount);
  // One character per level in index order, so stars 3, 2, 0 begin the text with "320". The clamp
  // keeps each value to a single digit; a longer one would shift the levels after it.
  for (int32_t v : stars) digits.push_back(static_cast<char>('0' + std::clamp(v, 0, 9)));
  saved::Set(saved::stars, digits);
  if (write) saved::WriteToDisk();
  if (OnlineManager* online = OnlineManager::GetInstance()) {
    online->ReportStars(std::accumulate(stars.begin(), stars.end(), 0));
  }
}

void Gameplay::UnlockLevel(int32_t n, bool write) {
  // The unlock only moves up: with 12 stored, winning level 5 again asks for 6 and returns without
  // saving.
  if (n <= lastLevelUnlocked) return;
  lastLevelUnlocked = n;
  saved::Set(saved::lastLevelUnlocked, n);
  if (write) saved::WriteToDisk();
  if (OnlineManager* online = OnlineManager::GetInstance()) online->SaveToGP();
}

void Gameplay::SetLevelNumber(int32_t n) {
  currentLevelNumber = n;
  saved::Set(saved::currentLevelNumber, n);
  saved::WriteToDisk();
  // The fog test builds a copy of the level's template, so this call costs more than storing a
  // number. An index outside the template list counts as no fog.
  if (MusicManager* music = MusicManager::GetInstance()) music->LevelStarted(DoesLevelHasFog(n));
}

int32_t Gameplay::GetStarsOnLevel(int32_t l) const {
  return l >= 0 && l < levelsCount ? stars[static_cast<size_t>(l)] : 0;
}

// The copy lives only as long as `staged`, so `read` should return a plain value, not a pointer or
// reference into the level. A bad index or a template without a Level gives `fallback`.
template <class R, class F>
R Gameplay::InspectLevelTemplate(int32_t l, R fallback, F read) {
  if (l < 0 || static_cast<size_t>(l) >= levels.size()) return fallback;
  StagedInstance staged;
  engine::GameObject* copy = staged.Make(levels[static_cast<size_t>(l)]);
  Level* level = copy ? copy->GetComponent<Level>() : nullptr;
  if (!level) {
    engine::Log::Error("level template \"" + levels[static_cast<size_t>(l)] + "\" for level " +
                       std::to_string(l) + " is missing or carries no Level");
    return fallback;
  }
  return read(*level);
}

Level::FruitType Gameplay::GetLevelFruitType(int32_t l) {
  return InspectLevelTemplate(l, Level::FruitType::Corn, [](Level& level) { return level.GetFruitType(); });
}

bool Gameplay::DoesLevelHasFog(int32_t l) {
  return InspectLevelTemplate(l, false, [](Level& level) { return level.HasFog(); });
}

// ---- pause, leaving, worms, sharing ------------------------------------------------------------

void Gameplay::Pause() {
  // This flag is what lets Finish keep a refused end for later; isPaused alone makes it drop the
  // end.
  pausedByPlayer = true;
  isPaused = true;
  SetShown(moneyBar, false);
}

void Gameplay::UnPause() {
  pausedByPlayer = false;
  SetShown(moneyBar, true);
  if (arriving) return;  // the arrival's end lets the run go
  isPaused = false;
  // isPaused must already be false here, or Finish would refuse the end again. The exchange
  // empties the slot first, so the kept end is delivered once.
  if (const int8_t pending = std::exchange(pendingFinish, 0); pending != 0) Finish(pending == 2);
}

void Gameplay::Restart(RestartType restartType) {
  currentRestartType = restartType;
  // There is no fade back in, so the screen stays black while the main manager restarts.
  FadeOut([restartType] {
    if (MainManager* main = MainManager::GetInstance()) main->Restart(restartType);
  });
}

void Gameplay::RefreshWorm() { isWormGold = RollGoldWorm(); }

void Gameplay::ShowGamePassedScreen() {
  FadeOutIn([this] {
    SetShown(finalScreen, false);
    SetShown(gamePassedScreen, true);
  });
}

void Gameplay::SharePhoto() {
  if (!photoLab) return;
  SetShown(photoLab, true);
  const int32_t n = std::clamp(currentLevelNumber, 0, levelsCount - 1);
  // Levels are counted from 0 inside and from 1 for the player, so index 0 is shared as level 1.
  photoLab->SharePhotoLevels(n, stars[static_cast<size_t>(n)],
                             "Hey! I passed level " + std::to_string(n + 1) + " in Cooravel!");
}
