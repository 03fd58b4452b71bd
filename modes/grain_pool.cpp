#include "modes/grain_pool.h"

#include "engine/gfx/particle_system.h"

void GrainPool::Reserve(std::span<const std::string> templates, size_t count) {
  kinds_.reserve(templates.size());
  for (const std::string& name : templates) KindOf(name).parked.reserve(count);
}

GrainPool::Kind& GrainPool::KindOf(std::string_view madeFrom) {
  for (Kind& k : kinds_) {
    if (k.madeFrom == madeFrom) return k;
  }
  kinds_.push_back({std::string(madeFrom), {}});
  return kinds_.back();
}

void GrainPool::Park(engine::PhysicsBody2D& grain, std::string_view madeFrom, engine::GameObject* burst,
                     engine::Vector3 burstPlace, double readyAt) {
  grain.gameObject()->SetActive(false);
  KindOf(madeFrom).parked.push_back({&grain, burst, burstPlace, readyAt});
}

engine::PhysicsBody2D* GrainPool::Take(std::string_view madeFrom, engine::Transform* parent, double now) {
  std::vector<Grain>& kind = KindOf(madeFrom).parked;
  // A grain destroyed while parked (the scene going) is dropped on the way.
  std::erase_if(kind, [](const Grain& g) { return !g.body || g.body->gameObject()->isDestroying(); });
  if (kind.empty() || kind.front().readyAt > now) return nullptr;
  Grain g = std::move(kind.front());
  kind.erase(kind.begin());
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
