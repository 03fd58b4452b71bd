/*
 * Supplies the default behaviour of a fruit and runs its timed effects: the colour switch, the
 * failure shake, the worm schedule and the clean-up after a win. Each effect is a sequence in its
 * own slot that moves on frame by frame or by waits. goodSeedCounter is the state they share with
 * the seeds: the colour switch adds the bad seeds to it and later takes the uneaten ones back.
 * Calls go through the virtual operations, so a fruit can replace the centre, the seed holder or
 * the clean-up.
 */
#include "level/level.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/gfx/renderers.h"
#include "frame/main_manager.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/seed.h"

#include <algorithm>
#include <cmath>

namespace {

// The failure shake: one half sine of this length and size along the bird-to-fruit line.
constexpr float kShakePeriod = 0.1f;
constexpr float kShakeAmplitude = 0.1f;
constexpr float kColorSwitchLength = 3.0f;
constexpr float kColorSwitchFadeAt = 0.4f;  // the overlay starts to go this long before the end
constexpr float kCleanLength = 1.0f;
constexpr float kInsectFlySpeed = 5.0f;

}  // namespace

engine::Transform* Level::GetHenHolder(engine::Vector3 /*initialPosition*/) { return &transform(); }
void Level::ShrinkFruit(Seed* /*s*/) {}
// Counts and no more; reaching zero is not acted on here.
void Level::GoodSeedEaten() { --goodSeedCounter; }
Seed* Level::GetNextComboSeed(Seed* /*seed*/) { return nullptr; }
bool Level::IsSeedAccesible(Seed* /*seed*/) { return true; }
void Level::BombExplode(Seed* /*bomb*/) {}
int32_t Level::LaserHuyak(Seed* /*laser*/) { return 0; }
void Level::IncreaseSeedCounter(Seed* /*s*/) { ++goodSeedCounter; }
void Level::DecreaseSeedCounter(Seed* /*s*/) { --goodSeedCounter; }
engine::Transform* Level::GetCenterOfTheWorld() { return &transform(); }
// Goes through the virtual call, so a fruit that overrides GetCenterOfTheWorld moves its
// explosions too.
engine::Transform* Level::GetCenterOfExplosion() { return GetCenterOfTheWorld(); }
engine::Transform* Level::GetSeedHolder() { return nullptr; }
engine::Vector3 Level::GetStartPosition() { return {0, 0.5f, 0}; }
Level::FruitType Level::GetFruitType() { return FruitType::Corn; }
bool Level::HullPresent() { return false; }
bool Level::HullPecked(engine::Vector3 /*point*/) { return true; }
Insect* Level::GetInsect() const { return insect.get(); }

void Level::WormEaten(int32_t wormSize) {
  if (wormSize == 5 || wormSize == 3 || wormSize == 1) {
    if (MainManager* main = MainManager::GetInstance()) main->CoinsEarned(wormSize);
  }
  // Lowered for a worm of any size, paid or not; this count is what ends the loop in
  // WormScheduleSequence.
  --wormCounter;
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->RefreshWorm();
}

// ---- colour switch ------------------------------------------------------------

void Level::ColorSwitch() { colorSwitchSequence_.Start(*this, ColorSwitchSequence()); }

engine::Sequence Level::ColorSwitchSequence() {
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->StartColorSwitch();
  // A second colour seed pecked during a switch only starts the 3 s again: converting and
  // counting the same seeds twice would leave the counter above what can ever be eaten.
  if (!colorSwitchConverted_) {
    colorSwitchConverted_ = true;
    for (const engine::Ref<Seed>& seed : badSeeds) {
      // An eaten seed can't be eaten again, so counting it would keep the counter from reaching
      // zero.
      if (!seed || seed->seedState == Seed::SeedState::Eaten) continue;
      seed->ConvertIn();
      IncreaseSeedCounter(seed.get());
    }
  }
  colorSwitchTimer = kColorSwitchLength;
  while (colorSwitchTimer > kColorSwitchFadeAt) {
    // Clamped so that a long frame can't eat into the fade: from 0.45 s, a frame of 0.1 s stops at
    // 0.4, not at 0.35.
    colorSwitchTimer = std::max(kColorSwitchFadeAt, colorSwitchTimer - engine::Time::deltaTime());
    co_await engine::NextFrame();
  }
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->EndColorSwitch();
  while (colorSwitchTimer > 0) {
    colorSwitchTimer = std::max(0.0f, colorSwitchTimer - engine::Time::deltaTime());
    co_await engine::NextFrame();
  }
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->DisableColorSwitch();
  // Bad seeds eaten while they were good stay eaten.
  for (const engine::Ref<Seed>& seed : badSeeds) {
    // With 6 good and 4 bad seeds left the switch raises the counter to 10. Three GoodSeedEaten
    // calls for converted seeds make it 7, and taking back the one still uneaten leaves 6.
    if (!seed || seed->seedState == Seed::SeedState::Eaten) continue;
    seed->ConvertOut();
    DecreaseSeedCounter(seed.get());
  }
  colorSwitchConverted_ = false;
  // Taking the bad seeds back can bring the counter to zero without a peck, so the end of the
  // level is tested here as well.
  if (goodSeedCounter <= 0) {
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Finish(false);
  }
}

// ---- failure shake --------------------------------------------------------------

void Level::FailAttack() { failAttackSequence_.Start(*this, FailAttackSequence()); }

engine::Sequence Level::FailAttackSequence() {
  const bool ownShift = GetFruitType() == FruitType::Raspberry;
  auto apply = [this, ownShift](engine::Vector3 offset) {
    // The raspberry receives the offset through shift, the others directly on their seed holder; a
    // fruit with neither doesn't shake.
    if (ownShift) {
      shift = offset;
    } else if (engine::Transform* holder = GetSeedHolder()) {
      holder->SetLocalPosition(offset);
    }
  };
  engine::Transform* holder = GetSeedHolder();
  // Measured before the first offset is applied, so the shake keeps one direction throughout. It
  // points from the bird to the fruit, which is pushed away and comes back.
  const engine::Vector3 from = holder ? holder->position() : transform().position();
  Hen* hen = Hen::Instance();
  const engine::Vector3 bird = hen ? hen->transform().position() : engine::Vector3{};
  const engine::Vector3 direction = (from - bird).Normalized();
  float elapsed = 0;
  while (elapsed < kShakePeriod) {
    elapsed = std::min(kShakePeriod, elapsed + engine::Time::deltaTime());
    // Halfway, at 0.05 s, the sine is 1 and the push is the full 0.1 units; at 0.1 s it is back to
    // about zero.
    apply(direction * (std::sin(elapsed / kShakePeriod * engine::kPi) * kShakeAmplitude));
    co_await engine::NextFrame();
  }
  // Clears the rounding left by the last sine. The holder's local origin is its rest position.
  apply({});
}

// ---- worms ------------------------------------------------------------------------

void Level::StartWormSchedule(std::function<Seed*()> pick) {
  wormCounter = 3;
  wormSchedule.Start(*this, WormScheduleSequence(std::move(pick)));
}

engine::Sequence Level::WormScheduleSequence(std::function<Seed*()> pick) {
  co_await engine::Wait(wormStartInterval);
  while (wormCounter > 0) {
    // A worm that nobody eats doesn't lower the counter, so the schedule goes on past three
    // appearances until three have been taken. A null pick just skips this turn.
    if (Seed* seed = pick ? pick() : nullptr) seed->WormGetOut();
    // Also reached after a skipped turn; without it the loop would spin within one frame. Five
    // seconds outlast a worm's visit of about 4.67 s in Seed::WormSequence.
    co_await engine::Wait(wormInterval);
  }
}

// ---- win clean-up -------------------------------------------------------------------

void Level::Clean() { cleanSequence_.Start(*this, CleanSequence()); }

engine::Sequence Level::CleanSequence() {
  // The insect leaves the fruit so that it stays visible while it flies off.
  engine::Ref<engine::GameObject> insectObject = ReleaseInsect();
  std::vector<FlyingPiece> pieces;
  for (const engine::Ref<Seed>& seed : seeds) {
    if (!seed || seed->seedState == Seed::SeedState::Eaten) continue;
    // Marks the seed as eaten and returns a loose copy of its picture, or null when it has none
    // for its type.
    if (engine::GameObject* piece = seed->TakeSeed()) {
      // Over the one second of the clean-up a piece travels between 9 and 12 units.
      const float speedDrawn = engine::Random::Range(9.0f, 12.0f);
      const float spinDrawn = engine::Random::Range(-20.0f, 20.0f);
      pieces.push_back({piece, speedDrawn, spinDrawn});
    }
  }
  // The fruit's own pictures go with it: sprites, and the meshes a fruit draws itself (the
  // pea's pods, a slice's flesh).
  for (engine::SpriteRenderer* sprite : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    // The loose copies were made without a parent, so this search below the fruit doesn't reach
    // them.
    sprite->SetEnabled(false);
  }
  for (engine::MeshRenderer* mesh : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    mesh->SetEnabled(false);
  }
  // Named first: g++ 12 would destroy the argument temporaries of a call inside co_await twice.
  engine::Sequence fly = FlyApartSequence(std::move(pieces), std::move(insectObject), kCleanLength);
  co_await fly;
}

engine::Ref<engine::GameObject> Level::ReleaseInsect() {
  engine::Ref<engine::GameObject> insectObject = insect ? insect->gameObject() : nullptr;
  // From here GetInsect returns null; the local reference still holds the object for the flight.
  insect.reset();
  if (insectObject) insectObject->transform().SetParent(nullptr, true);
  return insectObject;
}

engine::Sequence Level::FlyApartSequence(std::vector<FlyingPiece> pieces,
                                         engine::Ref<engine::GameObject> leaving, float length) {
  float elapsed = 0;
  while (elapsed < length) {
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    // Read again in each frame, so the pieces keep flying straight out even if the centre moves.
    engine::Transform* centreTransform = GetCenterOfTheWorld();
    const engine::Vector3 centre = centreTransform ? centreTransform->position() : transform().position();
    for (const FlyingPiece& piece : pieces) {
      if (!piece.object) continue;
      engine::Transform& t = piece.object->transform();
      t.SetPosition(t.position() + (t.position() - centre).Normalized() * (piece.speed * dt));
      t.Rotate(piece.spin * dt);
    }
    if (leaving) {
      engine::Transform& t = leaving->transform();
      t.SetPosition(t.position() + (t.position() - centre).Normalized() * (kInsectFlySpeed * dt));
    }
    co_await engine::NextFrame();
  }
  for (const FlyingPiece& piece : pieces) {
    // The pieces have no parent and so would outlive the fruit if they weren't destroyed here.
    if (piece.object) engine::Destroy(piece.object.get());
  }
  if (leaving) engine::Destroy(leaving.get());
}
