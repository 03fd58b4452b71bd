/*
 * Keeps the chick's target list in step with the zone: a grain entering is added, one leaving is
 * removed, and anything without the grain tag is ignored.
 */
#include "modes/chick_helper.h"

#include "modes/chick.h"
#include "modes/feeding.h"

namespace {

bool IsGrain(const engine::Component* other) {
  return other && other->gameObject()->CompareTag(Feeding::kBulletTag);
}

}  // namespace

void ChickHelper::OnTriggerEnter2D(engine::Component* other) {
  if (IsGrain(other) && chick) chick->AddTarget(other->gameObject());
}

void ChickHelper::OnTriggerExit2D(engine::Component* other) {
  if (IsGrain(other) && chick) chick->RemoveTarget(other->gameObject());
}
