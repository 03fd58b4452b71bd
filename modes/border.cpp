/*
 * Passes a grain in play that enters the zone to Feeding, and ignores anything else.
 */
#include "modes/border.h"

#include "engine/physics/physics_body.h"
#include "modes/feeding.h"

void Border::OnTriggerEnter2D(engine::Component* other) {
  auto* body = dynamic_cast<engine::PhysicsBody2D*>(other);
  if (!body || !Feeding::IsGrainInPlay(body)) return;
  if (Feeding* feeding = Feeding::Instance()) feeding->BorderHit(body);
}
