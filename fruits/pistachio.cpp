#include "fruits/pistachio.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/pistachio_seed.h"
#include "fruits/ring.h"
#include "level/insect.h"

#include <cmath>

namespace {

constexpr int kBombReach = 2;                        // nuts a bomb blows up on each side
constexpr float kCleanLength = 1;                    // seconds the nuts fly off after a win
constexpr float kInsectFlySpeed = 5;                 // units per second, the insect leaving after a win
constexpr float kStillRingTurn = 15;                 // seconds of a "turn" when the ring does not spin
constexpr float kNutSpeedMin = 3, kNutSpeedMax = 9;  // units per second
constexpr float kNutSpin = 20;                       // degrees per second, either way

}  // namespace

float Pistachio::TurnSeconds(float speed) {
  // The shells' rests are fractions of one turn; a still ring gets a fixed rhythm instead
  // of endless rests.
  return speed != 0 ? 360.0f / std::fabs(speed) : kStillRingTurn;
}

void Pistachio::SpecialSeedSetup(Seed* seed, int32_t n) {
  const auto i = static_cast<size_t>(n);
  const float theta = angles[i];
  engine::Transform& t = seed->transform();
  t.SetLocalPosition(
      {radius * std::sin(theta * engine::kDeg2Rad), radius * std::cos(theta * engine::kDeg2Rad), 0});
  t.SetLocalRotation(-theta);
  const float q = NutScale(radius, angleSizes[i]);
  t.SetLocalScale({q, q, 1});

  const bool openedOnStart = engine::Random::Range(0, 2) == 0;
  if (n == 0 && speed <= 0) {
    engine::Log::Warning("pistachio level \"" + gameObject()->name() + "\" has speed " +
                         std::to_string(speed) + "; its shells keep a rhythm of " +
                         std::to_string(TurnSeconds(speed)) + " s a turn");
  }
  auto* nut = dynamic_cast<PistachioSeed*>(seed);
  if (!nut) {
    if (n == 0) {
      engine::Log::Error("pistachio level \"" + gameObject()->name() + "\": seed template \"" + seedPrefab +
                         "\" is not a nut in a shell; its seeds never open or close");
    }
    return;
  }
  const float turn = TurnSeconds(speed);
  StartSequence(nut->OpenCloseSequence(openedOnStart, kShortestRest * turn, kLongestRest * turn));
}

void Pistachio::BombExplode(Seed* bomb) {
  if (!bomb) return;
  const auto n = static_cast<int32_t>(seeds.size());
  int32_t i = -1;
  for (int32_t k = 0; k < n; ++k) {
    if (seeds[static_cast<size_t>(k)].get() == bomb) i = k;
  }
  bomb->Explode();
  if (i < 0) return;
  // Two after the bomb, then two before, whatever their state. A nut met twice on a tiny
  // ring, or the bomb itself, is already exploding and counts nothing the second time.
  std::vector<int32_t> visit;
  for (int step = 1; step <= kBombReach; ++step) visit.push_back((i + step) % n);
  for (int step = 1; step <= kBombReach; ++step) visit.push_back(((i - step) % n + n) % n);
  for (int32_t k : visit) {
    Seed* s = seeds[static_cast<size_t>(k)].get();
    if (!s) continue;
    if (s->seedType == Seed::SeedType::Good && s->seedState == Seed::SeedState::Default) {
      GoodSeedEaten();
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      WormEaten(s->wormSize);
    }
    s->Explode();
  }
}

engine::Sequence Pistachio::CleanSequence() {
  wormSchedule.Stop();
  engine::Ref<engine::GameObject> kept = insect ? insect->gameObject() : nullptr;
  insect.reset();
  if (kept) kept->transform().SetParent(nullptr, true);

  struct Nut {
    engine::Ref<engine::GameObject> object;
    float speed;  // units per second, away from the centre
    float spin;   // degrees per second
  };
  std::vector<Nut> nuts;
  for (const engine::Ref<Seed>& seed : seeds) {
    if (!seed) continue;
    engine::GameObject* nut = seed->TakeSeed();
    if (!nut) continue;
    // Off the spinning ring, so that it flies straight.
    nut->transform().SetParent(nullptr, true);
    const float speedDrawn = engine::Random::Range(kNutSpeedMin, kNutSpeedMax);
    const float spinDrawn = engine::Random::Range(-kNutSpin, kNutSpin);
    nuts.push_back({nut, speedDrawn, spinDrawn});
  }

  float elapsed = 0;
  while (elapsed < kCleanLength) {
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    engine::Transform* centreTransform = GetCenterOfTheWorld();
    const engine::Vector3 centre = centreTransform ? centreTransform->position() : transform().position();
    for (const Nut& nut : nuts) {
      if (!nut.object) continue;
      engine::Transform& t = nut.object->transform();
      t.SetPosition(t.position() + (t.position() - centre).Normalized() * (nut.speed * dt));
      t.Rotate(nut.spin * dt);
    }
    if (kept) {
      engine::Transform& t = kept->transform();
      t.SetPosition(t.position() + (t.position() - centre).Normalized() * (kInsectFlySpeed * dt));
    }
    co_await engine::NextFrame();
  }
  for (const Nut& nut : nuts) {
    if (nut.object) engine::Destroy(nut.object.get());
  }
  if (kept) engine::Destroy(kept.get());
}
