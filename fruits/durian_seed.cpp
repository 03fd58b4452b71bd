#include "fruits/durian_seed.h"

#include <initializer_list>
#include <numbers>

std::string DurianSeed::SkinFor(SeedType type, int32_t randomSeedValue) {
  switch (type) {
    case SeedType::Bad:
      return "bad";
    case SeedType::Bomb:
      return "tnt";
    case SeedType::Color:
      return "color";
    case SeedType::UFO:
      return "space";
    case SeedType::Freeze:
      return "ice";
    case SeedType::Fire:
      return "aim";
    case SeedType::Laser:
      // The plain look is the nut rigs', which show a laser as a laser; the numbered wedge
      // looks have no laser skin and keep the seed's own.
      if (randomSeedValue < 0) return "laser";
      break;
    case SeedType::Good:
    case SeedType::Respawn:
      break;
  }
  return randomSeedValue < 0 ? "normal" : "normal" + std::to_string(randomSeedValue + 1);
}

// Named by the wedge angle in degrees: 360 / 20 = 18 and so on.
std::string_view DurianSeed::WedgeFor(int32_t seedsAmount) {
  switch (seedsAmount) {
    case 20:
      return "18";
    case 18:
      return "20";
    case 15:
      return "24";
    default:
      return "15";
  }
}

void DurianSeed::InitForm(int32_t seedsAmount, float radius, int32_t randomSeedValue) {
  if (body) {
    body->ResetSkeleton();
    body->SetSkin(seedState == SeedState::Eaten ? "empty" : SkinFor(seedType, randomSeedValue));
    body->SetAnimation(0, std::string(WedgeFor(seedsAmount)), true);
  }
  const int32_t n = seedsAmount > 0 ? seedsAmount : 1;
  // Half the arc of one wedge.
  seedRadius = (180.0f / static_cast<float>(n)) * radius * std::numbers::pi_v<float> / 180.0f;
}

void DurianSeed::StopWorm() {
  if (worm) worm->gameObject()->SetActive(false);
  StopWormSequence();
}

void DurianSeed::SetVeiled(bool isVeiled) {
  veiled = isVeiled;
  UpdateVisual();
}

void DurianSeed::UpdateVisual() {
  Seed::UpdateVisual();
  if (worm) worm->gameObject()->SetActive(false);
  if (body && seedState == SeedState::Eaten) body->SetSkin("empty");
  if (!veiled) return;
  // Parts on the seed's own object would take the seed with them; every picture part of
  // the ring's seeds sits on a child.
  auto hide = [this](engine::Component* part) {
    if (part && part->gameObject() != gameObject()) part->gameObject()->SetActive(false);
  };
  auto hideObject = [](engine::GameObject* part) {
    if (part) part->SetActive(false);
  };
  for (engine::Component* part : std::initializer_list<engine::Component*>{
           good.get(), bad.get(), eatenBad.get(), eatenBadMiddle.get(), background.get(), detonator.get(),
           bomb.get(), laser.get(), color.get(), UFO.get(), worm.get(), mesh.get(), meshBad.get(),
           meshEaten.get(), meshColor.get(), viemka.get(), body.get()})
    hide(part);
  for (engine::GameObject* part :
       {eatenGood.get(), eatenGoodMiddle.get(), freeze.get(), fire.get(), tutorArrow.get(), goodPivot.get()})
    hideObject(part);
}

engine::GameObject* DurianSeed::TakeSeed() {
  if (!body) {
    engine::GameObject* piece = Seed::TakeSeed();
    StopWorm();
    return piece;
  }
  engine::GameObject* copy = LooseCopy(*body->gameObject(), true);
  if (auto* rig = copy->GetComponent<engine::SkeletonAnimation>()) {
    // Pieces fly out in the bad seed's look whatever the seed was.
    rig->SetSkin("bad");
    if (const std::string_view wedge = body->Current(0).name; !wedge.empty())
      rig->SetAnimation(0, wedge, true);
  }
  seedState = SeedState::Eaten;
  StopWorm();
  UpdateVisual();
  return copy;
}

float DurianSeed::HowIsPointIn(engine::Vector3 point) {
  return engine::Vector3::Distance(transform().position(), point) / GetRadius();
}
