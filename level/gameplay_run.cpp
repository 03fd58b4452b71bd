/*
 * Brings up the chosen level, flies the bird into it and then runs play frame by frame.
 * ArrivalSequence holds isPaused while it builds the level, waits out a tutorial and moves the
 * bird; Update returns at once under that flag, so no peck is read and no star time passes
 * meanwhile. Afterwards Update reads input, advances the running effects and lets StarClock turn
 * elapsed time into stars. The two halves share currentLevel, timer and trimphSecond, which the
 * arrival sets up before the first live frame.
 */
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "frame/staged_instance.h"
#include "level/background_switcher.h"
#include "level/camera_behavior.h"
#include "level/gameplay.h"
#include "level/gameplay_parts.h"
#include "level/hen.h"
#include "menus/skin_manager.h"

#include <algorithm>

using namespace gameplay_parts;

namespace {

constexpr float kArrivalLength = 0.5f;  // seconds of the bird's flight in

constexpr float kPauseButtonReach = 200.0f;  // screen pixels

const engine::Vector3 kArrivalStart{0, -4, 0};

}  // namespace

// ---- building the level and the bird's arrival -------------------------------------------------

engine::Sequence Gameplay::ArrivalSequence() {
  // The early exits below leave this set, so Update stays idle when no level could be started.
  isPaused = true;
  arriving = true;
  pendingFinish = 0;
  revived = false;
  trimphSecond = false;
  timer = 0;
  const int32_t n = currentLevelNumber;
  const std::string name =
      n >= 0 && static_cast<size_t>(n) < levels.size() ? levels[static_cast<size_t>(n)] : std::string();
  {
    StagedInstance staged;
    engine::GameObject* copy = name.empty() ? nullptr : staged.Make(name);
    Level* level = copy ? copy->GetComponent<Level>() : nullptr;
    if (!level) {
      engine::Log::Error("level " + std::to_string(n) + " has no usable template (\"" + name +
                         "\" is missing or carries no Level); back to the start screen");
      SetShown(hud, false);
      SetShown(startScreen, true);
      arriving = false;
      co_return;
    }
    // Placed before it wakes, so that its Init lays out the seeds where the fruit stands.
    copy->transform().SetPosition(level->GetStartPosition());
    copy->transform().SetRotation(0);
    currentLevel = level;
    staged.Release(copy, nullptr);
  }
  // Read back through currentLevel, which comes up empty if the object did not survive its release
  // into the scene.
  Level* level = currentLevel.get();
  if (!level) {
    arriving = false;
    co_return;
  }

  Hen* hen = Hen::Instance();
  if (hen) {
    if (SkinManager* skinManager = SkinManager::GetInstance())
      hen->SetSkin(skinManager->GetCurrentSkinName());
    hen->Run();
    hen->SetFogEnabled(level->HasFog());
  }
  if (CameraBehavior* camera = CameraBehavior::Instance(); camera && camera->fog)
    camera->fog->SetActive(level->HasFog());
  if (BackgroundSwitcher* background = BackgroundSwitcher::Instance()) {
    background->SetBackground(level->GetFruitType(), level->HasFog());
  }
  if (level->GetTutorialType() != TT_None && hud) co_await hud->ShowTutorial(level->GetTutorialType());

  // The tutorial may have held this sequence for many frames, so both pointers are fetched again
  // instead of reusing those from before the wait.
  level = currentLevel.get();
  hen = Hen::Instance();
  if (!level || !hen) {
    engine::Log::Error("the level scene has no bird (Hen); the level cannot start");
    arriving = false;
    co_return;
  }
  engine::Transform* holder = level->GetHenHolder(hen->transform().position());
  const engine::Vector3 target = holder ? holder->position() : hen->transform().position();
  float elapsed = 0;
  // Clamping elapsed makes the last fraction exactly 1, so the bird ends on target whatever the
  // frame rate. With a target at y 6 and a first frame of 0.1 s, the fraction is 0.2 and the bird
  // stands at y -2.
  while (elapsed < kArrivalLength) {
    elapsed = std::min(kArrivalLength, elapsed + engine::Time::deltaTime());
    hen->transform().SetPosition(kArrivalStart + (target - kArrivalStart) * (elapsed / kArrivalLength));
    co_await engine::NextFrame();
  }
  arriving = false;
  hen = Hen::Instance();
  if (!hen || !currentLevel) co_return;
  if (holder) hen->transform().SetParent(holder, true);
  // A pause pressed while the bird flew in holds until the player resumes.
  isPaused = pausedByPlayer;
}

// ---- each frame --------------------------------------------------------------------------------

void Gameplay::Update() {
  if (isPaused) return;
  ReadInput();
  if (isUFOInTheSky) RecordPath();
  // Real time, so the freeze lasts 5 s however much it slows the game.
  if (freezeTimer > 0) {
    freezeTimer -= engine::Time::unscaledDeltaTime();
    if (freezeTimer <= 0) FinishFreeze();
  }
  if (fireCounter > 0) RunFire();
  Level* level = currentLevel.get();
  if (!level) return;
  UpdatePowerupBar();
  if (hud) {
    // The hint stays up on level 0 while the good seed count still equals its starting value, that
    // is, until the first one is taken.
    if (currentLevelNumber == 0) hud->SetTapVisible(level->SeedsLeft() == level->GoodSeedsOnStart());
  }
  if (!trimphSecond) StarClock();
}

// An interface button is where its rectangle's centre lands on screen; a plain object's
// position is taken as screen pixels.
engine::Vector2 Gameplay::PauseButtonOnScreen() const {
  if (const auto* rect = pauseButton->GetComponent<engine::ui::RectTransform>())
    return rect->screenRect().center();
  return pauseButton->transform().position().xy();
}

// The pointer test covers the B key as well as the mouse button, while Space pecks wherever the
// pointer is. Whatever its source, a peck is dropped during a fire run or once trimphSecond is
// set.
void Gameplay::ReadInput() {
  bool peck = false;
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::Key::B)) {
    const engine::Vector2 pointer = engine::Input::mousePosition().xy();
    const bool nearPause =
        pauseButton && engine::Vector2::Distance(pointer, PauseButtonOnScreen()) <= kPauseButtonReach;
    peck = !nearPause;
  }
  if (engine::Input::GetKeyDown(engine::Key::Space)) peck = true;
  if (peck && fireCounter == 0 && !trimphSecond) Attack();
}

// With limits of 10 s and 20 s, timer 4 shows three stars at 0.6, timer 15 shows two at 0.5, and
// 20 onwards shows one at 0. Neither division can meet a zero: the first branch needs t3 above the
// timer, the second needs t2 above t3.
void Gameplay::StarClock() {
  Level* level = currentLevel.get();
  if (!level) return;
  const float t3 = level->GetTimeFor3Stars();
  const float t2 = level->GetTimeFor2Stars();
  timer += engine::Time::deltaTime();
  // Time is added before this test, so the clock advances even when there is no display.
  if (!hud) return;
  if (timer < t3) {
    hud->SetStarsProgress(3, (t3 - timer) / t3);
  } else if (timer < t2) {
    hud->SetStarsProgress(2, (t2 - timer) / (t2 - t3));
  } else {
    hud->SetStarsProgress(1, 0);
  }
}
