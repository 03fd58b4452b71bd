/*
 * Marks the nut eaten even when it has no body to return.
 */
#include "fruits/hazelnut_seed.h"

engine::GameObject* HazelnutSeed::TakeSeed() {
  seedState = SeedState::Eaten;
  StopWorm();
  return body ? body->gameObject() : nullptr;
}
