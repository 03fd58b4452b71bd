#include "fruits/pistachio.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/pistachio_seed.h"
#include "fruits/ring.h"

#include <cmath>

namespace {

constexpr int kBombReach = 2;                        // nuts a bomb blows up on each side
constexpr float kCleanLength = 1;                    // seconds the nuts fly off after a win
constexpr float kStillRingTurn = 15;                 // seconds of a "turn" when the ring does not spin
constexpr float kNutSpeedMin = 3, kNutSpeedMax = 9;  // units per second
constexpr float kNutSpin = 20;                       // degrees per second, either way

bool WholeNut(const Seed& s) { return s.seedState == Seed::SeedState::Default; }

}  // namespace

float Pistachio::TurnSeconds(float speed) {
  // The shells' rests are fractions of one turn; a still ring gets a fixed rhythm instead
  // of endless rests.
  return speed != 0 ? 360.0f / std::fabs(speed) : kStillRingTurn;
}

void Pistachio::SpecialSeedSetup(Seed* seed, int32_t n) {
  const auto i = static_cast<size_t>(n);
  ring::PlaceOnRing(seed->transform(), angles[i], radius, NutScale(radius, angleSizes[i]));
  StartShells(*this, seed, n == 0);
}

void Pistachio::StartShells(Level& level, Seed* seed, bool first) {
  const bool openedOnStart = engine::Random::Range(0, 2) == 0;
  if (first && level.speed <= 0) {
    engine::Log::Warning("level \"" + level.gameObject()->name() + "\" has speed " +
                         std::to_string(level.speed) + "; its shells keep a rhythm of " +
                         std::to_string(TurnSeconds(level.speed)) + " s a turn");
  }
  auto* nut = dynamic_cast<PistachioSeed*>(seed);
  if (!nut) {
    if (first) {
      engine::Log::Error("level \"" + level.gameObject()->name() +
                         "\": its seed template is not a nut in a shell; its seeds never open or close");
    }
    return;
  }
  const float turn = TurnSeconds(level.speed);
  level.StartSequence(nut->OpenCloseSequence(openedOnStart, kShortestRest * turn, kLongestRest * turn));
}

void Pistachio::BombExplode(Seed* bomb) {
  if (bomb) ring::BurstNeighbours(*this, *bomb, kBombReach, WholeNut);
}

engine::Sequence Pistachio::CleanSequence() { return FlyNutsOff(*this); }

engine::Sequence Pistachio::FlyNutsOff(Level& level) {
  level.wormSchedule.Stop();
  std::vector<FlyingPiece> nuts;
  for (const engine::Ref<Seed>& seed : level.seeds) {
    if (!seed) continue;
    engine::GameObject* nut = seed->TakeSeed();
    if (!nut) continue;
    // Off the spinning ring, so that it flies straight.
    nut->transform().SetParent(nullptr, true);
    const float speedDrawn = engine::Random::Range(kNutSpeedMin, kNutSpeedMax);
    const float spinDrawn = engine::Random::Range(-kNutSpin, kNutSpin);
    nuts.push_back({nut, speedDrawn, spinDrawn});
  }
  return level.FlyApartSequence(std::move(nuts), level.ReleaseInsect(), kCleanLength);
}
