/*
 * Turns trigger enters and exits of grains in play into additions to and removals from the chick's
 * targets.
 */
#include "modes/chick_helper.h"

#include "modes/chick.h"
#include "modes/feeding.h"

namespace {

bool IsGrain(const engine::Component* other) { return Feeding::IsGrainInPlay(other); }

}  // namespace

void ChickHelper::OnTriggerEnter2D(engine::Component* other) {
  if (IsGrain(other) && chick) chick->AddTarget(other->gameObject());
}

void ChickHelper::OnTriggerExit2D(engine::Component* other) {
  // A grain already inactive is skipped here; Feeding::Retire takes it off the chicks' targets
  // itself.
  if (IsGrain(other) && chick) chick->RemoveTarget(other->gameObject());
}
