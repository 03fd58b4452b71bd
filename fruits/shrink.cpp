#include "fruits/shrink.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/corn.h"
#include "fruits/ring.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSizeRandomization = 0.1f;  // plain seeds are 90 to 110 before rescaling
constexpr float kInsectRimFactor = 2.5f;    // the insect runs round the rim this much faster than the ring
constexpr int kWorms = 3;

int32_t Wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }

}  // namespace

// ---- building the ring ----------------------------------------------------------------

void Shrink::Init() {
  radiusStart = radius;
  speedStart = henSpeed;
  seedsOnStart = static_cast<float>(seedsAmount);
  if (middle) middle->transform().SetLocalScale({2 * radius, 2 * radius, 1});
  if (Hen* hen = Hen::Instance()) hen->correction = {};

  ring::SeedFromClock();

  const int32_t n = seedsAmount;
  if (n < 1 || !seedHolder) {
    engine::Log::Error("cherry level \"" + gameObject()->name() + "\" has " + std::to_string(n) +
                       " seeds or no seed holder; nothing is laid out");
    seedsAmount = 0;
    return;
  }
  // The ring's placement rules are the corn's, flanks included.
  const Corn::Layout layout =
      Corn::ChooseLayout({n, badSeedsAmount, bombsAmount, laserSeedsAmount, colorSeedsAmount,
                          gameplayChangingSeedType != GCST_None, /*flank=*/true});
  badSeedsNumbers = layout.bad;
  bombNumbers = layout.bomb;
  laserNumbers = layout.laser;
  colorNumbers = layout.color;
  gameplayChangingSeedNumber = layout.special;
  angleSizes = Corn::ChooseWidths(layout, n, kSizeRandomization, &sizeSum);
  angles = ring::CentreAngles(angleSizes);

  for (int32_t k = 0; k < n; ++k) {
    Seed* seed = ring::AddSeed(*this, seedPrefab, seedHolder->transform(),
                               Corn::KindAt(layout, k, gameplayChangingSeedType), "cherry", k);
    if (!seed) break;
    const auto at = static_cast<size_t>(k);
    ring::PlaceSeed(seed->transform(), angles[at], angleSizes[at], radius);
  }
  if (static_cast<int32_t>(seeds.size()) < n) {
    // A cut-short ring still closes: what was built spreads over the whole circle.
    seedsAmount = static_cast<int32_t>(seeds.size());
    angleSizes.resize(seeds.size());
    float sum = 0;
    for (float w : angleSizes) sum += w;
    for (float& w : angleSizes) w *= sum > 0 ? 360.0f / sum : 0.0f;
    Relayout();
  }

  if (insectPresent) insectSequence_.Start(*this, ring::InsectArrival(*this, insectPrefab, radius));
  wormSchedule.Start(*this, WormSequence());
  goodSeedsOnStart = goodSeedCounter;
  wormCounter = kWorms;
}

void Shrink::Start() {
  // A seed hanging on a stroke keeps its template look through InitType; it is drawn now,
  // and its stroke is pointed at the centre.
  for (size_t k = 0; k < seeds.size(); ++k) {
    Seed* seed = seeds[k].get();
    if (!seed) continue;
    seed->UpdateVisual();
    if (seed->lineRend && k < angleSizes.size()) SetStroke(*seed, ring::SeedScale(radius, angleSizes[k]));
  }
}

// ---- closing the ring up ----------------------------------------------------------------

void Shrink::ShrinkFruit(Seed* seedEaten) {
  const int32_t i = ring::IndexOf(seeds, seedEaten);
  if (i < 0 || static_cast<size_t>(i) >= angleSizes.size()) return;
  const auto n = static_cast<int32_t>(seeds.size());
  seedsAmount = n - 1;
  // The last seed stays in the list and nothing moves: the level is over or about to be.
  if (n == 1) return;
  const auto at = static_cast<size_t>(i);
  sizeSum = 360.0f - angleSizes[at];
  angleSizes.erase(angleSizes.begin() + i);
  // The widths keep their proportions to one another.
  for (float& w : angleSizes) w *= 360.0f / sizeSum;
  // The eaten seed's picture stays where it is, in whatever state it is in.
  seeds.erase(seeds.begin() + i);

  radius = radiusStart * static_cast<float>(seedsAmount) / seedsOnStart;
  if (henHolder) henHolder->transform().SetLocalPosition({0, -radius, 0});
  const float gone = (seedsOnStart - static_cast<float>(seedsAmount)) / seedsOnStart;
  henSpeed = speedStart * (1 + (speedMultiplicator - 1) * gone);
  Relayout();
}

void Shrink::Relayout() {
  const std::vector<float> theta = ring::CentreAngles(angleSizes);
  for (size_t j = 0; j < seeds.size() && j < angleSizes.size(); ++j) {
    Seed* seed = seeds[j].get();
    if (!seed) continue;
    ring::PlaceSeed(seed->transform(), theta[j], angleSizes[j], radius);
    if (seed->lineRend) SetStroke(*seed, ring::SeedScale(radius, angleSizes[j]));
  }
}

void Shrink::SetStroke(Seed& seed, float q) const {
  if (!seed.lineRend || q <= 0) return;
  seed.lineRend->SetPosition(0, {0, 0, 0});
  seed.lineRend->SetPosition(1, {0, -radius / q, 0});
}

// ---- movement and the bird --------------------------------------------------------------

void Shrink::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (gameplay && !gameplay->IsPaused()) UpdateMovement();
}

void Shrink::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  // On the present radius: the insect closes in with the ring.
  ring::Turn(*this, seedHolder.get(), henHolder.get(), speed * dt, henSpeed * dt, radius,
             dt * speed * kInsectRimFactor);
}

engine::Transform* Shrink::GetHenHolder(engine::Vector3 /*initialPosition*/) {
  const Hen* hen = Hen::Instance();
  const engine::Vector3 bird = hen         ? hen->transform().position()
                               : henHolder ? henHolder->transform().position()
                                           : transform().position();
  return ring::HenHolderFor(*this, henHolder.get(), radius, bird);
}

engine::Transform* Shrink::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ----------------------------------------------------------------------------

void Shrink::GoodSeedEaten() { --goodSeedCounter; }

Seed* Shrink::GetNextComboSeed(Seed* seed) { return ring::NextWholeGoodSeed(seeds, seed); }

// ---- bomb ---------------------------------------------------------------------------------------

void Shrink::BombExplode(Seed* bomb) {
  const int32_t i = ring::IndexOf(seeds, bomb);
  if (i < 0) return;
  ShrinkFruit(bomb);
  const auto t = static_cast<int32_t>(seeds.size());
  // In the closed ring the bomb's place holds the seed that followed it: two after, then
  // two before. On a small ring the walk meets a seed twice; each is taken once.
  const int32_t visit[] = {i, i + 1, i - 1, i - 2};
  std::vector<engine::Ref<Seed>> neighbours;
  for (int32_t k : visit) {
    Seed* s = seeds[static_cast<size_t>(Wrap(k, t))].get();
    if (!s || s == bomb || ring::IsGone(*s)) continue;
    if (std::any_of(neighbours.begin(), neighbours.end(),
                    [s](const engine::Ref<Seed>& r) { return r.get() == s; }))
      continue;
    neighbours.push_back(s);
  }
  ring::BookBombed(*this, neighbours);
  StartSequence(ExplodeSequence(std::move(neighbours)));
}

engine::Sequence Shrink::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  // Each taken seed leaves the ring as it goes.
  return ring::ExplodeOutward(std::move(neighbours), [this](Seed& s) { ShrinkFruit(&s); });
}

// ---- laser --------------------------------------------------------------------------------------

int32_t Shrink::LaserHuyak(Seed* laser) {
  ShrinkFruit(laser);
  int32_t worth = 0;
  std::vector<engine::Ref<Seed>> targets = ring::PickLaserTargets(seeds, worth);
  const engine::Vector3 from = laser ? laser->transform().position() : transform().position();
  StartSequence(ring::LaserSequence(*this, {laserPrefab, laserPrefabBoom, GetSeedHolder()}, from,
                                    std::move(targets), [this](Seed& hit) { ShrinkFruit(&hit); }));
  return worth;
}

// ---- worms --------------------------------------------------------------------------------------

engine::Sequence Shrink::WormSequence() { return ring::WormSequence(*this, nullptr, false); }
