#include "fruits/almond_seed.h"

#include "fruits/pistachio_seed.h"

#include <string>

void AlmondSeed::StopWorm() {
  if (worm) worm->gameObject()->SetActive(false);
  StopWormSequence();
}

void AlmondSeed::UpdateVisual() {
  if (worm) worm->gameObject()->SetActive(false);
  if (!body) return;
  // Read before the reset, which starts the rig afresh.
  const std::string current(body->Current(0).name);
  body->ResetSkeleton();
  body->SetSkin(PistachioSeed::SkinFor(seedType));
  switch (seedState) {
    case SeedState::Eaten:
      body->SetAnimation(0, "empty", true);
      break;
    case SeedState::Hull:
      body->SetAnimation(0, "closed", true);
      break;
    case SeedState::Default:
      // A refresh of an almond already opened (a colour switch, a worm) shows it open
      // without cracking its hull again.
      if (current == "open" || current == "explode") {
        body->SetAnimation(0, "open", true);
      } else {
        body->SetAnimation(0, "explode", false);
        body->AddAnimation(0, "open", true);
      }
      break;
    default:
      break;
  }
}

void AlmondSeed::KickHull() {
  if (explodeSound) explodeSound->Play();
  seedState = SeedState::Default;
  UpdateVisual();
}

engine::GameObject* AlmondSeed::TakeSeed() {
  StopWorm();
  return body ? body->gameObject() : nullptr;
}

void AlmondSeed::Explode() {
  seedState = SeedState::Eaten;
  StopWorm();
  UpdateVisual();
}
