/*
 * A sequence started at Start waits out disappearTime, then destroys the whole object, not just
 * this component.
 */
#include "level/disappear_in_some_time.h"

void DisappearInSomeTime::Start() { StartSequence(DisappearSequence()); }

engine::Sequence DisappearInSomeTime::DisappearSequence() {
  co_await engine::Wait(disappearTime);
  engine::Destroy(gameObject());
}
