/*
 * Plays the insect's sounds and splash, keeps its body upright and answers the peck test; WasEaten
 * sets the eaten flag, which ends hits and repeated effects alike.
 */
#include "level/insect.h"

#include "level/gameplay.h"

#include <limits>

namespace {
constexpr float kInsectRadius = 0.2f;  // world units at scale 1
constexpr int32_t kInsectTutorialLevel = 3;
}  // namespace

void Insect::Start() {
  if (buzz) buzz->Play();
  Gameplay* gameplay = Gameplay::Instance();
  if (tutorArrow && gameplay && gameplay->GetLevelNumber() == kInsectTutorialLevel)
    tutorArrow->SetActive(true);
}

void Insect::Update() {
  if (body) body->transform().SetRotation(0);
}

float Insect::HowIsPointIn(engine::Vector3 point) const {
  if (eaten) return std::numeric_limits<float>::infinity();
  // At scale 2 the radius is 0.4, so a point 0.3 away gives 0.75, a hit.
  return engine::Vector3::Distance(transform().position(), point) /
         (transform().lossyScale().x * kInsectRadius);
}

void Insect::WasEaten() {
  if (eaten) return;
  eaten = true;
  if (pshik) pshik->Play();
  if (chvak) chvak->Play();
  if (buzz) buzz->Stop();
  if (body) body->SetActive(false);
  if (tutorArrow && tutorArrow->activeSelf()) tutorArrow->SetActive(false);
}
