#include "fruits/black_berry.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/ring.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kSizeRange = 0.1f;        // plain drupelets are drawn 90 to 110 before rescaling
constexpr int kBombReach = 2;             // seeds a bomb takes on each side
constexpr float kInsectRimFactor = 2.5f;  // the insect runs round the rim this much faster than the ring
constexpr int kWorms = 3;

// Seconds of game time since start-up in milliseconds, kept within the generator's seed range.
int32_t SeedFromRunningTime() {
  const long long ms = std::llround(engine::Engine::Current().time() * 1000.0);
  return static_cast<int32_t>(ms % std::numeric_limits<int32_t>::max());
}

}  // namespace

// ---- building the ring ----------------------------------------------------------------

void BlackBerry::Init() {
  const engine::Vector3 fruitScale{2 * radius, 2 * radius, 1};
  if (middle) middle->transform().SetLocalScale(fruitScale);
  if (middleSecond) middleSecond->transform().SetLocalScale(fruitScale);
  // Seeded from the running time, not the wall clock: a run with a fixed frame time lays
  // out the same berry every time.
  engine::Random::InitState(SeedFromRunningTime());
  if (Hen* hen = Hen::Instance()) hen->correction = {};

  const int32_t n = seedsAmount;
  if (n < 1 || !seedHolder) {
    engine::Log::Error("blackberry level \"" + gameObject()->name() + "\" has " + std::to_string(n) +
                       " seeds or no seed holder; nothing is laid out");
    return;
  }
  layout_ = Corn::ChooseLayout(
      {n, badSeedsAmount, bombsAmount, laserSeedsAmount, 0, gameplayChangingSeedType != GCST_None, true});
  angleSizes_ = Corn::ChooseWidths(layout_, n, kSizeRange);
  angles_ = ring::CentreAngles(angleSizes_);

  for (int32_t i = 0; i < n; ++i) {
    const Seed::SeedType kind = KindAt(i);
    Seed* seed = ring::AddSeed(*this, seedPrefab, seedHolder->transform(), kind, "blackberry", i);
    if (!seed) break;
    // The remains of an eaten special would sit where a drupelet never grows back (only an
    // eaten seed's look reads this, so it may be set after its first refresh).
    seed->notResp = kind != Seed::SeedType::Bad && kind != Seed::SeedType::Respawn;
    if (kind == Seed::SeedType::Respawn) ++goodSeedCounter;
    const auto at = static_cast<size_t>(i);
    // A drupelet of the plain width 18 degrees on a ring of radius 1 has scale 1.
    ring::PlaceSeed(seed->transform(), angles_[at], angleSizes_[at], radius);
  }

  if (insectPresent) insectSequence_.Start(*this, InsectAppearSequence());
  wormSchedule.Start(*this, WormSequence());
  goodSeedsOnStart = goodSeedCounter;
  wormCounter = kWorms;
}

// The first matching rule names the kind; a flanking bad seed wins over anything placed
// at the same index.
Seed::SeedType BlackBerry::KindAt(int32_t i) const {
  if (ring::Contains(layout_.bad, i)) return Seed::SeedType::Bad;
  if (ring::Contains(layout_.bomb, i)) return Seed::SeedType::Bomb;
  if (ring::Contains(layout_.laser, i)) return Seed::SeedType::Laser;
  if (i == layout_.special && gameplayChangingSeedType != GCST_None)
    return ring::ChangingSeedKind(gameplayChangingSeedType);
  return Seed::SeedType::Respawn;
}

// ---- movement and the bird --------------------------------------------------------------

void BlackBerry::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (gameplay && !gameplay->IsPaused()) UpdateMovement();
}

void BlackBerry::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  ring::Turn(*this, seedHolder.get(), henHolder.get(), speed * dt, henSpeed * dt, radius,
             dt * speed * kInsectRimFactor);
}

engine::Transform* BlackBerry::GetHenHolder(engine::Vector3 initialPosition) {
  return ring::HenHolderFor(*this, henHolder.get(), radius, initialPosition);
}

engine::Transform* BlackBerry::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ----------------------------------------------------------------------------

void BlackBerry::GoodSeedEaten() { --goodSeedCounter; }

// Only Good-type seeds qualify, and a blackberry lays out none: in play this finds nothing.
Seed* BlackBerry::GetNextComboSeed(Seed* seed) { return ring::NextWholeGoodSeed(seeds, seed); }

// ---- bomb ---------------------------------------------------------------------------------------

void BlackBerry::BombExplode(Seed* bomb) {
  const int32_t i = ring::IndexOf(seeds, bomb);
  if (i < 0) return;
  const std::vector<engine::Ref<Seed>> neighbours = ring::BombNeighbours(seeds, i, kBombReach);
  for (const engine::Ref<Seed>& s : neighbours) {
    if (s->seedType == Seed::SeedType::Good) {
      GoodSeedEaten();
    } else if (s->seedType == Seed::SeedType::Respawn) {
      // Blown away, not eaten: this drupelet never grows back.
      GoodSeedEaten();
      s->StopRespawn();
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      WormEaten(s->wormSize);
    }
  }
  StartSequence(ExplodeSequence(neighbours));
}

engine::Sequence BlackBerry::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  // Named first: g++ 12 would destroy the argument temporaries of a call inside co_await twice.
  engine::Sequence explode = ring::ExplodeOutward(std::move(neighbours), nullptr);
  co_await explode;
}

// ---- laser --------------------------------------------------------------------------------------

int32_t BlackBerry::LaserHuyak(Seed* laser) {
  int32_t worth = 0;
  // Whole drupelets count towards the number of beams; bombs and the UFO are never aimed at.
  std::vector<engine::Ref<Seed>> targets = ring::PickLaserTargets(seeds, worth, {true, true});
  const engine::Vector3 from = laser ? laser->transform().position() : transform().position();
  StartSequence(LaserExplodeSequence(from, std::move(targets)));
  return worth;
}

engine::Sequence BlackBerry::LaserExplodeSequence(engine::Vector3 laserPosition,
                                                  std::vector<engine::Ref<Seed>> targets) {
  // A hit drupelet starts to grow back through its own WasEaten; the ring's laser does the rest.
  return ring::LaserSequence(*this, {laserPrefab, laserPrefabBoom, GetSeedHolder()}, laserPosition,
                             std::move(targets), nullptr);
}

// ---- worms and the insect ------------------------------------------------------------------------

engine::Sequence BlackBerry::WormSequence() { return ring::WormSequence(*this, nullptr, false); }

engine::Sequence BlackBerry::InsectAppearSequence() {
  return ring::InsectArrival(*this, insectPrefab, radius);
}
