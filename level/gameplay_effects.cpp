#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/music_manager.h"
#include "level/camera_behavior.h"
#include "level/gameplay.h"
#include "level/gameplay_parts.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/ufo_flight.h"

using namespace gameplay_parts;

namespace {

void StopSound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Stop();
}

}  // namespace

// ---- colour-switch overlay and the rule-changing effects ---------------------------------------

void Gameplay::StartColorSwitch() {
  SetShown(colorSwitch, true);
  PlaySound(colorSwitchSound);
  if (colorSwitch) {
    colorSwitch->ResetSkeleton();
    colorSwitch->SetAnimation(0, "appear", false);
    colorSwitch->AddAnimation(0, "idle", true);
  }
}

void Gameplay::EndColorSwitch() {
  if (!colorSwitch) return;
  colorSwitch->ResetSkeleton();
  colorSwitch->SetAnimation(0, "disappear", false);
}

void Gameplay::DisableColorSwitch() {
  StopSound(colorSwitchSound);
  SetShown(colorSwitch, false);
}

void Gameplay::StartFreeze() {
  freezeTimer = freezeLength;
  engine::Time::SetTimeScale(0.5f);
  SetShown(freeze, true);
  PlaySound(freezeSound);
  if (MusicManager* music = MusicManager::GetInstance()) music->SetPitch(0.8f);
}

void Gameplay::FinishFreeze() {
  freezeTimer = 0;
  engine::Time::SetTimeScale(1);
  SetShown(freeze, false);
  StopSound(freezeSound);
  if (MusicManager* music = MusicManager::GetInstance()) music->SetPitch(1);
}

void Gameplay::StartFire() {
  fireCounter = fireAmount;
  if (Hen* hen = Hen::Instance()) hen->SetTrailActive(true);
}

void Gameplay::FinishFire() {
  fireCounter = 0;
  if (Hen* hen = Hen::Instance()) hen->SetTrailActive(false);
}

void Gameplay::RunFire() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  if (!level || !hen) return;
  const engine::Vector3 bird = hen->transform().position();
  Seed* seed = NearestSeed(bird + hen->correction, true);
  const Insect* insect = level->GetInsect();
  const bool insectClose = insect && insect->HowIsPointIn(bird) < 1;
  // A bad seed under the beak (worm or not) is left alone and holds the run up.
  if (!insectClose && seed && seed->seedType != Seed::SeedType::Bad) {
    SeedPecked(seed);
    // A peck that won the level has already ended the run (Finish).
    if (fireCounter > 0) --fireCounter;
  }
  if (fireCounter <= 0) FinishFire();
}

void Gameplay::FinishUFO() {
  StopSound(ufoIdleSound);
  PlaySound(ufoStartSound);
  if (space) space->SetAnimation(0, "disappear", false);
  if (UFO) UFO->SetAnimation(0, "disappear", false);
  SetShown(ufoShot, false);
  isUFOInTheSky = false;
}

void Gameplay::LaunchUFO(Seed* seed) {
  // A seed without its own UFO sends the scene's one.
  if (engine::SkeletonAnimation* ufo = seed ? seed->TakeUFO() : nullptr) UFO = ufo;
  ufoSequence_.Start(*this, UFOSequence());
}

void Gameplay::RecordPath() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  engine::Transform* centre = level ? level->GetCenterOfTheWorld() : nullptr;
  if (!hen || !centre) return;
  ufo_flight::Record(memories, angleMemories, hen->transform(), *centre, engine::Time::time());
}

engine::Sequence Gameplay::UFOSequence() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  engine::Transform* centre = level ? level->GetCenterOfTheWorld() : nullptr;
  if (!UFO || !hen || !centre) {
    engine::Log::Warning(
        "a UFO seed was eaten but the level scene has no UFO, bird or fruit centre; no UFO flies");
    co_return;
  }
  PlaySound(ufoStartSound);
  ufo_flight::Fill(memories, angleMemories, hen->transform(), *centre, engine::Time::time());
  isUFOInTheSky = true;
  PlaySound(ufoIdleSound);
  SetShown(UFO, true);
  UFO->SetAnimation(0, "start", false);
  UFO->AddAnimation(0, "fly", true);
  if (space) {
    SetShown(space, true);
    space->transform().SetPosition(level->GetStartPosition());
    space->SetAnimation(0, "appear", false);
    space->AddAnimation(0, "idle", true);
  }
  // Under the centre the UFO turns with the fruit while it waits to start.
  UFO->transform().SetParent(centre, true);
  if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Push(UFO->transform().rotation() - 90.0f);
  co_await engine::Wait(ufo_flight::kFirstDelay);

  float delay = ufo_flight::kFirstDelay;  // seconds the UFO trails the bird's path
  for (int shots = 0; shots < ufo_flight::kShots; ++shots) {
    engine::Ref<Seed> target;
    while (!target) {
      level = currentLevel.get();
      centre = level ? level->GetCenterOfTheWorld() : nullptr;
      if (!level || !centre || !UFO) co_return;
      // While the run is paused the UFO holds still and shoots nothing, like everything else
      // on the fruit; a shot then could win a level that nothing would finish.
      if (!isPaused) {
        const auto pose = ufo_flight::Replay(memories, angleMemories, *centre, engine::Time::time() - delay);
        if (pose) {
          UFO->transform().SetPosition(pose->position);
          UFO->transform().SetRotation(pose->rotation);
        }
        target = ufo_flight::FindTarget(*level, UFO->transform().position());
      }
      if (!target) co_await engine::NextFrame();
    }

    UFO->SetAnimation(0, "fire", false);
    UFO->AddAnimation(0, "fly", true);
    const engine::Vector3 muzzle = UFO->transform().position();
    if (ufoShot) {
      SetShown(ufoShot, true);
      ufoShot->transform().SetPosition(muzzle);
    }
    // Counted down like a game-time wait, moving the shot on the way.
    double flight = ufo_flight::kShotFlight;
    do {
      co_await engine::NextFrame();
      flight -= engine::Time::deltaTime();
      const float f = engine::math::Clamp01(1.0f - static_cast<float>(flight / ufo_flight::kShotFlight));
      if (ufoShot && target) {
        ufoShot->transform().SetPosition(engine::Vector3::Lerp(muzzle, target->transform().position(), f));
      }
    } while (flight > 1e-7);
    SetShown(ufoShot, false);
    if (isPaused) co_await engine::WaitWhile([this] { return isPaused; });

    level = currentLevel.get();
    Seed* seed = target.get();
    // The bird (or a fire run) may have taken the seed while the shot was on its way: then
    // the shot finds nothing, and counting the seed again would leave the level unwinnable.
    if (level && seed && seed->seedState == Seed::SeedState::Default) {
      level->ShrinkFruit(seed);
      seed->WasShoot();
      PlaySound(ufoAttackSound);
      level->GoodSeedEaten();
      if (level->SeedsLeft() <= 0) Finish(false);
    }
    co_await engine::Wait(ufo_flight::kAfterShot);
    delay += ufo_flight::kDelayStep;
  }
  FinishUFO();
}

Gameplay::Powerups Gameplay::GetPowerups() const {
  Powerups p;
  if (const Level* level = currentLevel.get()) p.color = level->GetColorSwichProgress();
  p.ice = freezeTimer / freezeLength;
  p.fire = static_cast<float>(fireCounter) / static_cast<float>(fireAmount);
  return p;
}

void Gameplay::UpdatePowerupBar() {
  if (!hud) return;
  const Powerups p = GetPowerups();
  hud->SetPowerups(p.color, p.ice, p.fire);
}
