#include "fruits/corn.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/ring.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Placement tries per kind of special seed; a crowded ring simply gets fewer.
constexpr int kPlacementAttempts = 100;
constexpr float kPlainWidth = 100;        // raw width of a special seed, before rescaling to 360
constexpr int kBombReach = 2;             // seeds a bomb takes on each side
constexpr float kInsectRimFactor = 2.5f;  // the insect runs round the rim this much faster than the ring
constexpr int kWorms = 3;

// A placed index a is near candidate k when they are at most 3 apart round the ring, either
// way across index 0: a special at the ring's end and one at its start would otherwise take
// each other's flanks and lose their kind. With no game-changing seed its index is -1, which
// keeps 0, 1, 2 and n - 4 ... n - 1 plain.
bool Near(int32_t a, int32_t k, int32_t n) {
  return std::abs(a - k) <= 3 || std::abs(a + n - k) <= 3 || std::abs(k + n - a) <= 3;
}
bool AnyNear(const std::vector<int32_t>& list, int32_t k, int32_t n) {
  return std::any_of(list.begin(), list.end(), [&](int32_t a) { return Near(a, k, n); });
}

using ring::Contains;

int32_t Next(int32_t i, int32_t n) { return i + 1 == n ? 0 : i + 1; }
int32_t Previous(int32_t i, int32_t n) { return i - 1 < 0 ? n - 1 : i - 1; }

}  // namespace

// ---- building the ring ----------------------------------------------------------------

void Corn::Init() {
  // Runs before the layout is drawn, so an override cannot use the angles or seeds of this ring
  // yet.
  SpecialFruitSetup();
  const engine::Vector3 fruitScale{2 * radius, 2 * radius, 1};
  if (middle) middle->transform().SetLocalScale(fruitScale);
  if (back) back->transform().SetLocalScale(fruitScale);
  if (Hen* hen = Hen::Instance()) hen->correction = {};

  ring::SeedFromClock();

  const int32_t n = seedsAmount;
  if (n < 1 || !seedHolder) {
    engine::Log::Error("corn level \"" + gameObject()->name() + "\" has " + std::to_string(n) +
                       " seeds or no seed holder; nothing is laid out");
    return;
  }
  // The last argument asks for a bad seed on both sides of each special seed, bomb and laser; a
  // pistachio goes without them.
  layout_ = ChooseLayout({n, badSeedsAmount, bombsAmount, laserSeedsAmount, colorSeedsAmount,
                          gameplayChangingSeedType != GCST_None, GetFruitType() != FruitType::Pistachio});
  angleSizes = ChooseWidths(layout_, n, GetSizeRandomizationRange());
  angles = ring::CentreAngles(angleSizes);

  for (int32_t i = 0; i < n; ++i) {
    Seed* seed = ring::AddSeed(*this, seedPrefab, seedHolder->transform(),
                               KindAt(layout_, i, gameplayChangingSeedType), "corn", i);
    // One failed seed ends the layout, but the rest of Init still runs with the seeds made so far.
    if (!seed) break;
    SpecialSeedSetup(seed, i);
  }

  if (insectPresent) insectSequence_.Start(*this, InsectAppearSequence());
  // Tutorial levels start no worm sequence and leave wormCounter as it was.
  if (tutorialType == TT_None) {
    wormCounter = kWorms;
    wormSchedule.Start(*this, WormSequence());
  }
  // Taken after the loop, when the ring is complete; GoodSeedEaten lowers only goodSeedCounter, so
  // the starting number stays available.
  goodSeedsOnStart = goodSeedCounter;
}

Corn::Layout Corn::ChooseLayout(const RingCounts& counts) {
  Layout layout;
  const int32_t n = std::max(1, counts.seeds);
  auto addFlanks = [&](int32_t k) {
    if (!counts.flank) return;
    layout.bad.push_back(Next(k, n));
    layout.bad.push_back(Previous(k, n));
  };
  auto under = [](const std::vector<int32_t>& list, int32_t wanted) {
    return static_cast<int32_t>(list.size()) < wanted;
  };
  int32_t& s = layout.special;
  if (counts.hasSpecial) {
    s = engine::Random::Range(0, n);
    addFlanks(s);
  }
  for (int attempt = 0; attempt < kPlacementAttempts && under(layout.bomb, counts.bombs); ++attempt) {
    const int32_t k = engine::Random::Range(0, n);
    if (AnyNear(layout.bomb, k, n) || Near(s, k, n)) continue;
    layout.bomb.push_back(k);
    addFlanks(k);
  }
  for (int attempt = 0; attempt < kPlacementAttempts && under(layout.laser, counts.lasers); ++attempt) {
    const int32_t k = engine::Random::Range(0, n);
    if (AnyNear(layout.laser, k, n) || AnyNear(layout.bomb, k, n) || Near(s, k, n)) continue;
    layout.laser.push_back(k);
    addFlanks(k);
  }
  for (int attempt = 0; attempt < kPlacementAttempts && under(layout.color, counts.colors); ++attempt) {
    const int32_t k = engine::Random::Range(0, n);
    if (AnyNear(layout.laser, k, n) || AnyNear(layout.bomb, k, n) || AnyNear(layout.color, k, n) ||
        Near(s, k, n))
      continue;
    layout.color.push_back(k);
  }
  // The flanking entries count towards the wanted number and stay even beyond it. A drawn bad
  // seed never takes a place already given to a special: it would win the place (bad is the
  // first rule of KindAt) and the level would lose the special it asked for.
  for (int attempt = 0; attempt < kPlacementAttempts && under(layout.bad, counts.bad); ++attempt) {
    const int32_t k = engine::Random::Range(0, n);
    if (Contains(layout.bad, k) || Contains(layout.bomb, k) || Contains(layout.laser, k) ||
        Contains(layout.color, k) || k == s)
      continue;
    layout.bad.push_back(k);
  }
  return layout;
}

// Draws a raw width for each seed, then scales them all so that they add up to 360 degrees. Raw
// widths of 100, 110, 90 and 100 sum to 400 and become 90, 99, 81 and 90. With a range of 0 they
// come out equal, 18 degrees each for 20 seeds. Bad seeds vary like good ones. If rawSum is given,
// it receives the sum before scaling.
std::vector<float> Corn::ChooseWidths(const Layout& layout, int32_t seeds, float range, float* rawSum) {
  std::vector<float> widths;
  float sum = 0;
  for (int32_t i = 0; i < seeds; ++i) {
    const bool special = Contains(layout.bomb, i) || Contains(layout.laser, i) || Contains(layout.color, i) ||
                         i == layout.special;
    const float raw =
        special ? kPlainWidth : engine::Random::Range((1 - range) * kPlainWidth, (1 + range) * kPlainWidth);
    widths.push_back(raw);
    sum += raw;
  }
  for (float& w : widths) w = w * 360.0f / sum;
  if (rawSum) *rawSum = sum;
  return widths;
}

// The order of the tests settles an index that is in more than one list: bad wins over everything,
// which is how a bad seed takes a colour seed's place. An index in no list is a good seed.
Seed::SeedType Corn::KindAt(const Layout& layout, int32_t i, GameplayChangingSeedType changing) {
  if (Contains(layout.bad, i)) return Seed::SeedType::Bad;
  if (Contains(layout.bomb, i)) return Seed::SeedType::Bomb;
  if (i == layout.special && changing != GCST_None) return ring::ChangingSeedKind(changing);
  if (Contains(layout.laser, i)) return Seed::SeedType::Laser;
  if (Contains(layout.color, i)) return Seed::SeedType::Color;
  return Seed::SeedType::Good;
}

void Corn::SpecialSeedSetup(Seed* seed, int32_t n) {
  ring::PlaceSeed(seed->transform(), angles[static_cast<size_t>(n)], angleSizes[static_cast<size_t>(n)],
                  radius);
}

// ---- movement and the bird --------------------------------------------------------------

void Corn::Update() {
  // The ring stands still while the run is paused, and also when there is no Gameplay.
  Gameplay* gameplay = Gameplay::Instance();
  if (gameplay && !gameplay->IsPaused()) UpdateMovement();
}

void Corn::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  // speedMultiplicator acts on the ring alone, so the bird and the insect keep their pace while an
  // apple reverses. With speed 50, a multiplier of 0.5 and a frame of 0.02 s, the ring's step is
  // 0.5 and the insect's is 2.5.
  ring::Turn(*this, seedHolder.get(), henHolder.get(), speed * speedMultiplicator * dt, henSpeed * dt, radius,
             dt * speed * kInsectRimFactor);
}

engine::Transform* Corn::GetHenHolder(engine::Vector3 initialPosition) {
  return ring::HenHolderFor(*this, henHolder.get(), radius, initialPosition);
}

engine::Transform* Corn::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ----------------------------------------------------------------------------

void Corn::GoodSeedEaten() { --goodSeedCounter; }

Seed* Corn::GetNextComboSeed(Seed* seed) { return ring::NextWholeGoodSeed(seeds, seed); }

// ---- bomb ---------------------------------------------------------------------------------------

void Corn::BombExplode(Seed* bomb) {
  const int32_t i = ring::IndexOf(seeds, bomb);
  // A bomb that is not in this ring's seed list has no neighbours to take.
  if (i < 0) return;
  // On a ring of four seeds or fewer the walk meets the same seed (or the bomb) twice; each
  // seed is taken once.
  std::vector<engine::Ref<Seed>> neighbours = ring::BombNeighbours(seeds, i, kBombReach);
  // Booking comes first because the next line moves the list into the sequence and leaves it empty
  // here.
  ring::BookBombed(*this, neighbours);
  StartSequence(ExplodeSequence(std::move(neighbours)));
}

engine::Sequence Corn::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  return ring::ExplodeOutward(std::move(neighbours), nullptr);
}

// ---- laser --------------------------------------------------------------------------------------

int32_t Corn::LaserHuyak(Seed* laser) {
  // Filled in by PickLaserTargets and returned at once, so the caller has the number while the
  // beams are still playing.
  int32_t worth = 0;
  std::vector<engine::Ref<Seed>> targets = ring::PickLaserTargets(seeds, worth);
  // The start point is passed by value, so the sequence does not depend on the laser seed staying
  // around. Without a laser seed the beams start at the level's own position.
  const engine::Vector3 from = laser ? laser->transform().position() : transform().position();
  StartSequence(LaserExplodeSequence(from, std::move(targets)));
  return worth;
}

engine::Sequence Corn::LaserExplodeSequence(engine::Vector3 laserPosition,
                                            std::vector<engine::Ref<Seed>> targets) {
  return ring::LaserSequence(*this, {laserPrefab, laserPrefabBoom, GetSeedHolder()}, laserPosition,
                             std::move(targets), nullptr);
}

// ---- worms and the insect ------------------------------------------------------------------------

engine::Sequence Corn::WormSequence() {
  // Worms hold back until no hull is left; a ring without hulls goes straight on.
  if (HullPresent()) co_await engine::WaitUntil([this] { return !HullPresent(); });
  engine::Sequence worms = ring::WormSequence(*this, nullptr, true);
  co_await worms;
}

engine::Sequence Corn::InsectAppearSequence() {
  // The insect waits for the hulls by itself, because Init starts it separately from the worms and
  // also in tutorial levels, where no worm sequence runs.
  if (HullPresent()) co_await engine::WaitUntil([this] { return !HullPresent(); });
  co_await ring::InsectArrival(*this, insectPrefab, radius);
}
