/*
 * Runs the shell of one nut: a sequence swaps it between open and closed while the seed is whole,
 * and the other methods dress the body or break the cycle off. They share the seed state and track
 * 0 of the body, whose animation name doubles as the record of a blast. Moving the state away from
 * Default is what makes the sequence stop at its next check.
 */
#include "fruits/pistachio_seed.h"

#include "engine/core/random.h"
#include "fruits/durian_seed.h"

#include <string>

std::string PistachioSeed::SkinFor(SeedType type) {
  // The same kind skins as the durian's wedges, in their plain look.
  return DurianSeed::SkinFor(type, -1);
}

bool PistachioSeed::Exploding() const {
  return body && body->Current(0).name.find("disappear") != std::string_view::npos;
}

void PistachioSeed::StopWorm() {
  if (worm) worm->gameObject()->SetActive(false);
  StopWormSequence();
}

void PistachioSeed::UpdateVisual() {
  if (worm) worm->gameObject()->SetActive(false);
  if (!body) return;
  // An eaten nut shows its empty shell, but a blast also sets Eaten, and its animation must not be
  // replaced halfway.
  if (seedState == SeedState::Eaten) {
    if (!Exploding()) body->SetAnimation(0, "open_empty", false);
    return;
  }
  // The kind may have changed under the shell (a colour switch turning bad nuts good and
  // back): the skin is the only thing that tells the player.
  body->SetSkin(SkinFor(seedType));
}

void PistachioSeed::Explode() {
  if (Exploding()) return;
  seedState = SeedState::Eaten;
  // The upper bound is exclusive, so the names run from disappear1 to disappear5.
  if (body) body->SetAnimation(0, "disappear" + std::to_string(engine::Random::Range(1, 6)), false);
  StopWorm();
}

engine::GameObject* PistachioSeed::TakeSeed() {
  StopWorm();
  return body ? body->gameObject() : nullptr;
}

float PistachioSeed::PlayMovement(std::string_view name) {
  if (!body) return kFallbackMovement;
  const engine::TrackEntry entry = body->SetAnimation(0, name, false);
  const engine::Animation* animation = entry ? entry.GetAnimation() : nullptr;
  return animation ? animation->duration : kFallbackMovement;
}

engine::Sequence PistachioSeed::OpenCloseSequence(bool openedOnStart, float smallestPeriod,
                                                  float largestPeriod) {
  // The sequence can outlast the seed, so this handle is tested after each wait before a member is
  // touched.
  const engine::Ref<PistachioSeed> self = this;
  isOpened = openedOnStart;
  if (body) {
    body->ResetSkeleton();
    body->SetSkin(SkinFor(seedType));
  }
  while (seedState == SeedState::Default) {
    if (body) body->SetAnimation(0, isOpened ? "open_idle" : "close_idle", true);
    const float rest =
        seedType == SeedType::Bad ? kBadRest : engine::Random::Range(smallestPeriod, largestPeriod);
    co_await engine::Wait(rest);
    if (!self || seedState != SeedState::Default) co_return;
    if (pistachioOpenSound) pistachioOpenSound->Play();
    co_await engine::Wait(PlayMovement(isOpened ? "close" : "open"));
    if (!self) co_return;
    // Flipped after the movement, so IsOpened() still says closed while the shell is opening and
    // open while it is closing.
    isOpened = !isOpened;
  }
}
