/*
 * Drives the bird's visible and audible side: its skeleton animations, gun and fail sounds, fog,
 * the ghost trail of a fire run, and its glide into the holder. The equipped weapon decides almost
 * everything, so pecks and fails ask the skin manager for it on each call and build the animation
 * name from it. One-shot moves on the run track replace the running loop, while gun shots use a
 * track of their own. Animation calls go through a lookup that tolerates a missing body, so the
 * rest of the bird still works without one.
 */
#include "level/hen.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "frame/music_manager.h"
#include "level/gameplay.h"
#include "level/level.h"

#include <cmath>

namespace {

constexpr int kGunTrack = 0;  // gun shots play under the run, which keeps going on track 1
constexpr int kRunTrack = 1;
constexpr float kFireRunSpeed = 3;  // music pitch and animation speed during a fire run

void PlayShot(engine::AudioSource* sound) {
  if (sound) sound->PlayOneShot();
}

}  // namespace

// ---- lifetime --------------------------------------------------------------------------

void Hen::Start() {
  engine::SkeletonAnimation* skeleton = Body();
  if (!skeleton) return;
  // The listeners live on the body's animation state; the bird never resets its body,
  // so they stay for the bird's life.
  engine::AnimationState& state = skeleton->state();
  // The animation data fires this event by name, so the string must match the one in the skeleton,
  // odd spelling included.
  coughListener_ = state.AddEventListener("couch", [this](engine::TrackEntry, const engine::EventData&) {
    if (coughSounds.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(coughSounds.size()));
    PlayShot(coughSounds[static_cast<size_t>(pick)].get());
  });
  failListener_ = state.AddEventListener("fail", [this](engine::TrackEntry, const engine::EventData&) {
    if (failSound) failSound->Play();
  });
}

// The listeners capture this bird, so they must come off before it goes. The body is fetched
// without the logging lookup, as it may already be gone or never have been valid.
void Hen::OnDestroy() {
  if (engine::SkeletonAnimation* skeleton = body.get(); skeleton && skeleton->valid()) {
    skeleton->state().RemoveListener(coughListener_);
    skeleton->state().RemoveListener(failListener_);
  }
}

// Warns once per bird, then returns null quietly; callers must check the result.
engine::SkeletonAnimation* Hen::Body() {
  if (engine::SkeletonAnimation* skeleton = body.get()) return skeleton;
  if (!missingBodyLogged_) {
    engine::Log::Warning("the bird (\"" + gameObject()->name() +
                         "\") has no body skeleton; its animations are skipped");
    missingBodyLogged_ = true;
  }
  return nullptr;
}

// ---- animations --------------------------------------------------------------------------

WeaponType Hen::Weapon() const {
  // With no skin manager the bird counts as having a beak.
  const SkinManager* skins = SkinManager::GetInstance();
  return skins ? skins->GetCurrentWeaponType() : WT_Beak;
}

std::string Hen::RunLoopName() const {
  const WeaponType weapon = Weapon();
  // The watermelon variant exists only for the beak; any other weapon keeps its own loop on every
  // fruit.
  if (weapon != WT_Beak) return "run_" + std::string(WeaponStem(weapon));
  const Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
  return level && level->GetFruitType() == Level::FruitType::Watermelon ? "run_water" : "run";
}

// With thenRun the loop is queued behind the one-shot. Its name is resolved now, so a weapon
// changed during the one-shot does not alter the queued loop.
void Hen::PlayOnce(int track, std::string_view name, bool thenRun) {
  engine::SkeletonAnimation* skeleton = Body();
  if (!skeleton) return;
  skeleton->SetAnimation(track, name, false);
  if (thenRun) skeleton->AddAnimation(track, RunLoopName(), true, 0);
  skeleton->ApplyNow();
}

engine::AudioSource* Hen::GunSound(WeaponType weapon) const {
  switch (weapon) {
    case WT_Rifle:
      return AK47Sound.get();
    case WT_Pistol:
      return glockSound.get();
    case WT_ShotGun:
      return shotgunSound.get();
    default:
      return nullptr;
  }
}

void Hen::GunAttack(WeaponType weapon) {
  PlayOnce(kGunTrack, "run_" + std::string(WeaponStem(weapon)) + "_attack", false);
  PlayShot(GunSound(weapon));
}

void Hen::Run() {
  engine::SkeletonAnimation* skeleton = Body();
  if (!skeleton) return;
  skeleton->SetAnimation(kRunTrack, RunLoopName(), true);
  skeleton->ApplyNow();
}

void Hen::PlayPeck(std::string_view beakName) {
  switch (const WeaponType weapon = Weapon()) {
    case WT_Beak:
      PlayOnce(kRunTrack, beakName, true);
      break;
    case WT_Knife:
      PlayOnce(kRunTrack, "run_knife_attack", true);
      break;
    // Every weapon other than beak and knife is handled as a gun; one without a case in GunSound
    // animates silently.
    default:
      GunAttack(weapon);
      break;
  }
}

void Hen::Attack() { PlayPeck("jump"); }

void Hen::TakeWorn() { PlayPeck("jump_empty"); }

// No run loop is queued, so the bird stays out of its run until Run or a beak or knife peck sets
// one. beakName matters only for the beak: with other weapons Fail and FailFly look the same.
void Hen::PlayFail(std::string_view beakName) {
  const WeaponType weapon = Weapon();
  if (weapon == WT_Beak) {
    PlayOnce(kRunTrack, beakName, false);
    return;
  }
  PlayOnce(kRunTrack, "run_" + std::string(WeaponStem(weapon)) + "_fail", false);
  // A knife has no gun sound, so this plays nothing for it.
  PlayShot(GunSound(weapon));
}

void Hen::Fail() { PlayFail("jump_fail"); }

void Hen::FailFly() { PlayFail("jump_fly"); }

void Hen::SetSkin(const std::string& skinName) {
  engine::SkeletonAnimation* skeleton = Body();
  if (!skeleton) return;
  // An unknown name is logged by the skeleton, which keeps the skin it wears.
  skeleton->SetSkin(skinName);
  skeleton->ApplyNow();
}

// ---- fog, shots, trail --------------------------------------------------------------------

void Hen::SetFogEnabled(bool isOn) {
  if (fog) fog->SetActive(isOn);
}

void Hen::BadPshik() {
  if (badPshik) badPshik->Play();
}

void Hen::SetTrailActive(bool active) {
  MusicManager* music = MusicManager::GetInstance();
  engine::SkeletonAnimation* skeleton = body.get();
  if (active) {
    if (trailCamera) trailCamera->gameObject()->SetActive(true);
    trailSequence_.Start(*this, TrailSequence());
    if (music) music->SetPitch(kFireRunSpeed);
    if (skeleton) skeleton->timeScale = kFireRunSpeed;
  } else {
    // Stopped before the camera is switched off, so no further ghost is taken. Pitch and speed go
    // back to 1, not to whatever they were before.
    trailSequence_.Stop();
    if (music) music->SetPitch(1);
    if (skeleton) skeleton->timeScale = 1;
    if (trailCamera) trailCamera->gameObject()->SetActive(false);
  }
}

// Real time, so that a freeze during the fire run does not thin the trail out.
engine::Sequence Hen::TrailSequence() {
  while (true) {
    // The wait comes before the empty check, so a bird with no ghosts still yields on each pass
    // instead of spinning forever.
    co_await engine::WaitRealtime(kTrailPeriod);
    if (trailParticles.empty()) continue;
    // Slots are reused in a ring: with 3 ghosts the order is 0, 1, 2, 0. The counter is not reset
    // when the trail stops, so the next run carries on from there.
    const size_t slot = static_cast<size_t>(trailCounter) % trailParticles.size();
    // The camera draws the bird into the slot's picture; the ghost shows that picture.
    // Without a camera renderer (a bare test engine) nobody would see it.
    if (trailCamera && slot < henPhotos.size()) {
      trailCamera->targetTexture = henPhotos[slot];
      if (engine::Camera::renderer()) trailCamera->Render();
    }
    if (engine::ParticleSystem* ghost = trailParticles[slot].get()) ghost->Play();
    trailCounter = static_cast<int32_t>((slot + 1) % trailParticles.size());
  }
}

// ---- gliding into the holder ---------------------------------------------------------------

void Hen::Update() {
  const Gameplay* gameplay = Gameplay::Instance();
  // Without a parent the local position is the world position, and gliding would drag the bird to
  // the world origin.
  if (!gameplay || gameplay->IsPaused() || !transform().parent()) return;
  Glide();
}

void Hen::Glide() {
  engine::Transform& t = transform();
  const float dt = engine::Time::deltaTime();
  if (const engine::Vector3 p = t.localPosition(); p != engine::Vector3::zero()) {
    const float step = kGlideSpeed * dt;
    const float distance = p.Length();
    // Moves straight towards zero without overshooting: from (3, 4, 0), distance 5, a step of 1
    // leaves (2.4, 3.2, 0).
    t.SetLocalPosition(step > distance ? engine::Vector3::zero() : p - p * (step / distance));
  }
  // Turns the short way round: 350 degrees reads as -10, and a step of 4 brings it to -6.
  if (const float angle = engine::math::DeltaAngle(0, t.localRotation()); angle != 0) {
    const float step = kTurnSpeed * dt;
    t.SetLocalRotation(std::fabs(angle) < step ? 0 : angle - std::copysign(step, angle));
  }
}
