/*
 * Makes a chick chase falling grains along its perch until one touches it. AddTarget and
 * RemoveTarget maintain the list of grains within reach; each frame Update picks the nearest,
 * moves the body a step toward it and points the reach bone at it. The first grain to touch the
 * trigger is reported to Feeding and clears isActive, which stops the chase and leaves the eating
 * animations to play undisturbed.
 */
#include "modes/chick.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "menus/skin_manager.h"
#include "modes/feeding.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kIdle = "small_idle";
constexpr const char* kRun = "small_run";
constexpr const char* kEat = "small_eat";
constexpr const char* kEatIdle = "small_eat_idle";
constexpr const char* kReachBone = "IK";

}  // namespace

void Chick::Start() {
  isActive = true;
  // A stream of a grain a frame through a zone holds a score of grains in it at once: room made
  // now, not while grains fly.
  targets.reserve(32);
  if (body) {
    body->SetAnimation(0, kIdle, true);
    if (const SkinManager* skins = SkinManager::GetInstance()) {
      // Each chick wears a random bird from those the player has unlocked. Without a skin manager
      // the name set beforehand is used, if there is one.
      skinName = skins->GetAnimationName(skins->GetRandomUnlockedSkin());
    }
    if (!skinName.empty()) body->SetSkin(skinName);
  }
  // One width drives the picture, both colliders and the running limits in StepToward, so they
  // agree about where the perch ends. Heights are kept.
  if (platformSprite) platformSprite->size.x = size;
  // The chick's own trigger covers its perch, so a wider perch catches wider.
  if (auto* own = GetComponent<engine::PhysicsBody2D>()) own->SetBoxSize({size, own->size.y});
  if (platformCollider) platformCollider->SetBoxSize({size, platformCollider->size.y});
}

engine::Vector3 Chick::GetBottom() const {
  return bottomDummy ? bottomDummy->transform().position() : transform().position();
}

void Chick::AddTarget(engine::GameObject* target) {
  if (!target) return;
  // A grain is listed once however often it is reported, so one RemoveTarget is enough to forget
  // it.
  for (const auto& t : targets) {
    if (t.get() == target) return;
  }
  targets.emplace_back(target);
}

void Chick::RemoveTarget(engine::GameObject* target) {
  std::erase_if(targets,
                [target](const engine::Ref<engine::GameObject>& t) { return !t || t.get() == target; });
}

engine::GameObject* Chick::NearestTarget() {
  // Grains can be destroyed while still listed. Dropping them first means the loop below can use
  // each reference without a check.
  std::erase_if(targets, [](const engine::Ref<engine::GameObject>& t) { return !t || t->isDestroying(); });
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  const engine::Vector3 from = body ? body->transform().position() : transform().position();
  for (const auto& t : targets) {
    const float d = engine::Vector3::Distance(from, t->transform().position());
    if (d < best) {
      best = d;
      nearest = t.get();
    }
  }
  return nearest;
}

void Chick::Update() {
  if (!isActive || !body) return;
  engine::GameObject* target = NearestTarget();
  if (!target) {
    // Only a running chick is sent back to idle, so the idle loop is not restarted on every frame
    // without a grain.
    if (body->CurrentAnimation(0) == kRun) {
      body->SetAnimation(0, kIdle, true);
      if (dummy) dummy->transform().SetLocalPosition(kRestReach);
    }
    SetReach(dummy
                 ? engine::Vector2{dummy->transform().localPosition().x, dummy->transform().localPosition().y}
                 : kRestReach);
    return;
  }
  if (body->CurrentAnimation(0) == kIdle) body->SetAnimation(0, kRun, true);
  const engine::Vector3 goal = target->transform().position();
  StepToward(goal);
  if (dummy) {
    // Placing the dummy at the grain in world space and reading back its local position converts
    // the goal into the coordinates SetReach passes to the skeleton.
    dummy->transform().SetPosition(goal);
    const engine::Vector3 local = dummy->transform().localPosition();
    SetReach({local.x, local.y});
  }
}

// Runs along the platform: a step left if that brings the body nearer the grain, else a step
// right if that does, never past the platform's ends.
void Chick::StepToward(engine::Vector3 goal) {
  engine::Transform& b = body->transform();
  const float half = size / 2;
  const float step = kRunSpeed * engine::Time::deltaTime();
  // A trial must beat this distance strictly, so a chick already as near as a step can bring it
  // stands still instead of trembling.
  const float here = engine::Vector3::Distance(b.position(), goal);
  auto trial = [&](const engine::Ref<engine::GameObject>& probe, float dx) -> bool {
    if (!probe) return false;
    engine::Vector3 p = b.localPosition() + engine::Vector3{dx, 0, 0};
    // With size 4 the limits are -2 and 2: from 1.9 a step of 0.2 ends at 2, not 2.1.
    p.x = std::clamp(p.x, -half, half);
    p.y = 0;
    probe->transform().SetLocalPosition(p);
    if (engine::Vector3::Distance(probe->transform().position(), goal) >= here) return false;
    // Only x is taken from the trial; the body keeps its own height and depth.
    b.SetLocalPosition({p.x, b.localPosition().y, b.localPosition().z});
    return true;
  };
  if (!trial(leftDummy, -step)) trial(rightDummy, step);
}

void Chick::SetReach(engine::Vector2 skeletonPoint) {
  if (!body || !body->valid()) return;
  engine::Skeleton& skeleton = body->skeleton();
  if (engine::Bone* bone = skeleton.FindBone(kReachBone))
    skeleton.SetBoneSkeletonPosition(*bone, skeletonPoint);
}

void Chick::OnTriggerEnter2D(engine::Component* other) {
  auto* grain = dynamic_cast<engine::PhysicsBody2D*>(other);
  // Once isActive is false later grains are ignored, so a chick reports one catch.
  if (!isActive || !grain || !Feeding::IsGrainInPlay(grain)) return;
  if (Feeding* feeding = Feeding::Instance()) feeding->ChickHit(this, grain);
  isActive = false;
  if (body) {
    body->SetAnimation(0, kEat, false);
    // Queued behind the single eating animation, then loops.
    body->AddAnimation(0, kEatIdle, true);
  }
  if (platformSprite) platformSprite->color = engine::Color::white();
  if (!eatSounds.empty()) {
    const auto& sound =
        eatSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(eatSounds.size())))];
    if (sound) sound->Play();
  }
}
