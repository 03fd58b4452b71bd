#include "fruits/almond.h"

#include "fruits/pistachio.h"
#include "fruits/ring.h"

namespace {

constexpr int kBombReach = 2;  // almonds a bomb blows up on each side

}  // namespace

void Almond::SpecialSeedSetup(Seed* seed, int32_t n) {
  const auto i = static_cast<size_t>(n);
  ring::PlaceOnRing(seed->transform(), angles[i], radius, Pistachio::NutScale(radius, angleSizes[i]));
}

void Almond::BombExplode(Seed* bomb) {
  // A good almond still counts when the bomb takes it in its hull.
  if (bomb) ring::BurstNeighbours(*this, *bomb, kBombReach, ring::IsWhole);
}

engine::Sequence Almond::CleanSequence() { return Pistachio::FlyNutsOff(*this); }
