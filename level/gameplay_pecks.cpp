/*
 * Decides what one peck does. Attack tests the bird's position against the insect, then the
 * fruit's hull, then the seeds, and the first that applies ends the peck; otherwise it is a miss.
 * A seed goes on to SeedPecked, which acts by the seed's state and type and may end the level
 * through Finish. The fire run shares NearestSeed and SeedPecked.
 */
#include "engine/core/random.h"
#include "level/camera_behavior.h"
#include "level/gameplay.h"
#include "level/gameplay_parts.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/peck_counter.h"
#include "menus/skin_manager.h"

using namespace gameplay_parts;

namespace {

// The fruit kinds on which a miss is silent: no shake, no wood sound, no dust.
bool MissIsSilent(Level::FruitType type) {
  using FT = Level::FruitType;
  return type == FT::Watermelon || type == FT::Pea || type == FT::Pistachio || type == FT::Almond ||
         type == FT::Hazelnut || type == FT::Durian;
}

}  // namespace

// ---- pecks -------------------------------------------------------------------------------------

Seed* Gameplay::NearestSeed(engine::Vector3 point, bool openedOnly) const {
  Level* level = currentLevel.get();
  if (!level) return nullptr;
  Seed* chosen = nullptr;
  // The search starts from the level's reach, so a seed measuring seedsWidth or more is never
  // chosen. With a reach of 1, measures 1.2, 0.6 and 0.4 pick the third.
  float best = level->seedsWidth;
  for (const engine::Ref<Seed>& ref : level->GetAllSeeds()) {
    Seed* seed = ref.get();
    if (!seed || seed->seedState == Seed::SeedState::Eaten || seed->seedState == Seed::SeedState::Respawn)
      continue;
    if (!level->IsSeedAccesible(seed) || (openedOnly && !seed->IsOpened())) continue;
    // Strictly below: on equal measures the seed earlier in the list stays chosen.
    const float m = seed->HowIsPointIn(point);
    if (m < best) {
      best = m;
      chosen = seed;
    }
  }
  return chosen;
}

void Gameplay::Attack() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  if (!level || !hen) return;
  const engine::Vector3 bird = hen->transform().position();

  // The insect comes first, so it shields whatever lies under it. Eating a bad one loses the
  // level.
  if (Insect* insect = level->GetInsect(); insect && insect->HowIsPointIn(bird) < 1) {
    insect->WasEaten();
    if (insect->IsGood()) {
      hen->TakeWorn();
      level->WormEaten(3);
    } else {
      hen->FailFly();
      Finish(true);
    }
    return;
  }
  // Every tap spins the rotator, hit or miss.
  if (level->GetFruitType() == Level::FruitType::Rotator) {
    if (auto* rotator = dynamic_cast<PeckCounter*>(level)) rotator->Pecked();
  }
  // While the hull is present the peck ends here, hit or miss, so seeds beneath can't be reached.
  // A true result from HullPecked means the peck was a fatal one.
  if (level->HullPresent()) {
    if (!level->HullPecked(bird)) {
      hen->Attack();
    } else {
      hen->Fail();
      Finish(true);
    }
    return;
  }
  // Closed seeds are included on purpose: SeedPecked turns a peck on one into a failure. The fire
  // run asks for opened seeds only and so can't lose that way.
  if (Seed* seed = NearestSeed(bird + hen->correction, false)) {
    SeedPecked(seed);
    return;
  }
  // A miss never loses the level.
  hen->Attack();
  if (!MissIsSilent(level->GetFruitType())) {
    level->FailAttack();
    PlaySound(wood);
    if (hen->dust) hen->dust->Play();
  }
}

void Gameplay::WinCheck() {
  if (Level* level = currentLevel.get(); level && level->SeedsLeft() <= 0) Finish(false);
}

void Gameplay::SeedPecked(Seed* seed) {
  Level* level = currentLevel.get();
  if (!seed || !level) return;
  Hen* hen = Hen::Instance();
  auto henAttack = [hen] {
    if (hen) hen->Attack();
  };
  auto shake = [] {
    if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Shake();
  };
  // Tested before state and type, so even a good seed loses the level while it is closed.
  if (!seed->IsOpened()) {
    if (hen) hen->Fail();
    Finish(true);
    return;
  }
  // This peck only knocks the hull off; the seed is not eaten or counted, and needs another peck.
  if (seed->seedState == Seed::SeedState::Hull) {
    seed->KickHull();
    henAttack();
    return;
  }
  using ST = Seed::SeedType;
  switch (seed->seedType) {
    case ST::Good:
      seed->WasEaten();
      // The count has to drop before WinCheck reads SeedsLeft, or the last seed would not win the
      // level.
      level->GoodSeedEaten();
      level->ShrinkFruit(seed);
      WinCheck();
      henAttack();
      break;
    case ST::Bad:
      // A worm makes a bad seed harmless to peck: the worm is eaten and the level goes on.
      if (seed->seedState == Seed::SeedState::Worm) {
        if (hen) hen->TakeWorn();
        seed->WormEaten();
        level->WormEaten(seed->wormSize);
        if (!eatSounds.empty()) {
          PlaySound(
              eatSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(eatSounds.size())))]);
        }
      } else {
        if (hen) hen->Fail();
        SkinManager* skinManager = SkinManager::GetInstance();
        // A weapon shoots the bad seed to pieces; the beak only bites it.
        if (skinManager && skinManager->GetCurrentWeaponType() != WT_Beak) {
          seed->WasEaten();
          if (hen) hen->BadPshik();
        }
        Finish(true);
      }
      break;
    case ST::Bomb:
      // The blast runs before WinCheck, so any seeds it takes off the count are included in the
      // test.
      level->BombExplode(seed);
      seed->WasEaten();
      shake();
      WinCheck();
      henAttack();
      break;
    case ST::Laser:
      // A fruit whose laser eats seeds checks for the win itself.
      level->LaserHuyak(seed);
      seed->WasEaten();
      shake();
      henAttack();
      break;
    case ST::Respawn:
      seed->WasEaten();
      // Counts towards the win like a good seed, but the fruit does not shrink.
      level->GoodSeedEaten();
      WinCheck();
      henAttack();
      break;
    case ST::Color:
      level->ShrinkFruit(seed);
      level->ColorSwitch();
      seed->WasEaten();
      henAttack();
      break;
    case ST::UFO:
      level->ShrinkFruit(seed);
      // Called before WasEaten because it takes the UFO off this seed.
      LaunchUFO(seed);
      seed->WasEaten();
      henAttack();
      break;
    case ST::Freeze:
      level->ShrinkFruit(seed);
      StartFreeze();
      seed->WasEaten();
      henAttack();
      break;
    case ST::Fire:
      level->ShrinkFruit(seed);
      // Sets the counter back to 6 even during a fire run. If the run itself pecked this seed,
      // RunFire then takes one off and 5 remain.
      StartFire();
      seed->WasEaten();
      henAttack();
      break;
  }
}
