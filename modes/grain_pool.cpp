#include "modes/grain_pool.h"

#include "engine/gfx/particle_system.h"

#include <algorithm>
#include <limits>

void GrainPool::Reserve(std::span<const std::string> templates, size_t count) {
  kinds_.reserve(templates.size());
  for (const std::string& name : templates) KindOf(name).parked.reserve(count);
}

GrainPool::Kind& GrainPool::KindOf(std::string_view madeFrom) {
  for (Kind& k : kinds_) {
    if (k.madeFrom == madeFrom) return k;
  }
  kinds_.push_back({std::string(madeFrom), {}, 0});
  return kinds_.back();
}

void GrainPool::Adopt(std::string_view madeFrom) { ++KindOf(madeFrom).inPlay; }

void GrainPool::Park(engine::PhysicsBody2D& grain, std::string_view madeFrom, engine::GameObject* burst,
                     engine::Vector3 burstPlace, double readyAt) {
  grain.gameObject()->SetActive(false);
  Kind& kind = KindOf(madeFrom);
  if (kind.inPlay > 0) --kind.inPlay;
  kind.parked.push_back({&grain, burst, burstPlace, readyAt});
}

void GrainPool::Spare(engine::PhysicsBody2D& grain, std::string_view madeFrom) {
  grain.gameObject()->SetActive(false);
  KindOf(madeFrom).parked.push_back({&grain, nullptr, {}, -std::numeric_limits<double>::infinity()});
}

engine::PhysicsBody2D* GrainPool::Take(std::string_view madeFrom, engine::Transform* parent, double now) {
  Kind& kind = KindOf(madeFrom);
  std::vector<Grain>& parked = kind.parked;
  // A grain destroyed while parked (the scene going) is dropped on the way.
  std::erase_if(parked, [](const Grain& g) { return !g.body || g.body->gameObject()->isDestroying(); });
  // A grain that flew off has no burst to wait for, so one parked later may be ready first.
  const auto ready =
      std::find_if(parked.begin(), parked.end(), [now](const Grain& g) { return g.readyAt <= now; });
  if (ready == parked.end()) return nullptr;
  Grain g = std::move(*ready);
  parked.erase(ready);
  ++kind.inPlay;
  engine::PhysicsBody2D* body = g.body.get();
  engine::GameObject* o = body->gameObject();
  if (engine::GameObject* burst = g.burst.get(); burst && !burst->isDestroying()) {
    if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) particles->Stop(true);
    burst->transform().SetParent(&o->transform(), false);
    burst->transform().SetLocalPosition(g.burstPlace);
  }
  // Frozen before it wakes, so the body is never on in the field for a moment.
  body->SetFrozen(true);
  // Kept in the world its flight left it in, the grain's scale comes back whole under the cannon.
  o->transform().SetParent(parent, true);
  o->transform().SetLocalPosition({0, 0, 0});
  o->transform().SetLocalRotation(0);
  o->SetActive(true);
  return body;
}

size_t GrainPool::Busy(double now) const {
  size_t busy = 0;
  for (const Kind& k : kinds_) {
    busy += k.inPlay;
    for (const Grain& g : k.parked) busy += g.readyAt > now ? 1 : 0;
  }
  return busy;
}

size_t GrainPool::Held(std::string_view madeFrom) {
  const Kind& kind = KindOf(madeFrom);
  return kind.inPlay + kind.parked.size();
}

size_t GrainPool::Shortfall(std::string_view madeFrom, double now) {
  // How long a grain flies varies (a bounce off a perch can all but stop it), so the busy count
  // of a steady stream wanders and sets a new high now and then: the mark is set a quarter
  // above each new high, which the wandering that follows does not reach.
  if (const size_t busy = Busy(now); busy > mostBusy_) mostBusy_ = busy + busy / 4;
  const size_t held = Held(madeFrom);
  return held < mostBusy_ ? mostBusy_ - held : 0;
}
