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

constexpr float kSizeRange = 0.1f;  // plain drupelets are drawn 90 to 110 before rescaling
constexpr int kBombReach = 2;       // seeds a bomb takes on each side
constexpr int kLaserTargets = 5;
constexpr float kInsectArrival = 0.33f;
constexpr float kInsectRimFactor = 2.5f;  // the insect runs round the rim this much faster than the ring
constexpr int kWorms = 3;

bool Contains(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

bool Gone(const Seed& s) {
  return s.seedState == Seed::SeedState::Eaten || s.seedState == Seed::SeedState::Respawn;
}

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
  angles_.clear();
  for (size_t i = 0; i < angleSizes_.size(); ++i) {
    angles_.push_back(i == 0 ? angleSizes_[0] / 2
                             : angles_[i - 1] + angleSizes_[i - 1] / 2 + angleSizes_[i] / 2);
  }

  for (int32_t i = 0; i < n; ++i) {
    engine::GameObject* copy = engine::Instantiate(seedPrefab, &seedHolder->transform());
    Seed* seed = copy ? copy->GetComponent<Seed>() : nullptr;
    if (!seed) {
      engine::Log::Error("blackberry level \"" + gameObject()->name() + "\": seed template \"" + seedPrefab +
                         "\" is missing or carries no Seed; the ring stops at seed " + std::to_string(i));
      if (copy) engine::Destroy(copy);
      break;
    }
    const Seed::SeedType kind = KindAt(i);
    // The remains of an eaten special would sit where a drupelet never grows back.
    seed->notResp = kind != Seed::SeedType::Bad && kind != Seed::SeedType::Respawn;
    seed->InitType(kind);
    if (kind == Seed::SeedType::Bad) badSeeds.push_back(seed);
    if (kind == Seed::SeedType::Respawn) ++goodSeedCounter;
    seeds.push_back(seed);

    const auto at = static_cast<size_t>(i);
    const float theta = angles_[at];
    engine::Transform& t = seed->transform();
    t.SetLocalPosition(
        {radius * std::sin(theta * engine::kDeg2Rad), radius * std::cos(theta * engine::kDeg2Rad), 0});
    t.SetLocalRotation(-theta);
    // A drupelet of the plain width 18 degrees on a ring of radius 1 has scale 1.
    const float q = radius * angleSizes_[at] / 18.0f;
    t.SetLocalScale({q, q, 1});
  }

  if (insectPresent) insectSequence_.Start(*this, InsectAppearSequence());
  wormSchedule.Start(*this, WormSequence());
  goodSeedsOnStart = goodSeedCounter;
  wormCounter = kWorms;
}

// The first matching rule names the kind; a flanking bad seed wins over anything placed
// at the same index.
Seed::SeedType BlackBerry::KindAt(int32_t i) const {
  if (Contains(layout_.bad, i)) return Seed::SeedType::Bad;
  if (Contains(layout_.bomb, i)) return Seed::SeedType::Bomb;
  if (Contains(layout_.laser, i)) return Seed::SeedType::Laser;
  if (i == layout_.special) {
    switch (gameplayChangingSeedType) {
      case GCST_UFO:
        return Seed::SeedType::UFO;
      case GCST_Freeze:
        return Seed::SeedType::Freeze;
      case GCST_Fire:
        return Seed::SeedType::Fire;
      case GCST_None:
        break;
    }
  }
  return Seed::SeedType::Respawn;
}

// ---- movement and the bird --------------------------------------------------------------

void BlackBerry::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (gameplay && !gameplay->IsPaused()) UpdateMovement();
}

void BlackBerry::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  if (seedHolder) seedHolder->transform().Rotate(speed * dt);
  if (henHolder && henHolder->transform().parent()) henHolder->transform().parent()->Rotate(henSpeed * dt);
  if (Insect* bug = insect.get())
    ring::RunInsectRound(*bug, transform().position(), radius, dt * speed * kInsectRimFactor);
}

engine::Transform* BlackBerry::GetHenHolder(engine::Vector3 initialPosition) {
  if (!henHolder) return &transform();
  return &ring::AimHolderAtBird(henHolder->transform(), radius, initialPosition);
}

engine::Transform* BlackBerry::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ----------------------------------------------------------------------------

void BlackBerry::GoodSeedEaten() { --goodSeedCounter; }

int32_t BlackBerry::IndexOf(const Seed* seed) const {
  for (size_t i = 0; i < seeds.size(); ++i) {
    if (seeds[i].get() == seed) return static_cast<int32_t>(i);
  }
  return -1;
}

// Only Good-type seeds qualify, and a blackberry lays out none: in play this finds nothing.
Seed* BlackBerry::GetNextComboSeed(Seed* seed) {
  const int32_t i = IndexOf(seed);
  const auto n = static_cast<int32_t>(seeds.size());
  if (i < 0) return nullptr;
  for (int32_t step = 1; step < n; ++step) {
    Seed* candidate = seeds[static_cast<size_t>((i + step) % n)].get();
    if (candidate && candidate->seedType == Seed::SeedType::Good &&
        candidate->seedState == Seed::SeedState::Default)
      return candidate;
  }
  return nullptr;
}

// ---- bomb ---------------------------------------------------------------------------------------

void BlackBerry::BombExplode(Seed* bomb) {
  const int32_t i = IndexOf(bomb);
  const auto n = static_cast<int32_t>(seeds.size());
  if (i < 0) return;
  // Two steps after the bomb, then two before. On a ring of four seeds or fewer the walk
  // meets the same seed (or the bomb) twice; each seed is taken once.
  std::vector<int32_t> visit;
  for (int step = 1; step <= kBombReach; ++step) visit.push_back(((i + step) % n + n) % n);
  for (int step = 1; step <= kBombReach; ++step) visit.push_back(((i - step) % n + n) % n);
  std::vector<engine::Ref<Seed>> neighbours;
  std::vector<int32_t> taken;
  for (int32_t k : visit) {
    Seed* s = seeds[static_cast<size_t>(k)].get();
    if (k == i || Contains(taken, k) || !s || Gone(*s)) continue;
    taken.push_back(k);
    neighbours.push_back(s);
  }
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
  StartSequence(ExplodeSequence(std::move(neighbours)));
}

engine::Sequence BlackBerry::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  // Named first: g++ 12 would destroy the argument temporaries of a call inside co_await twice.
  engine::Sequence explode = ring::ExplodeOutward(std::move(neighbours), nullptr);
  co_await explode;
}

// ---- laser --------------------------------------------------------------------------------------

int32_t BlackBerry::LaserHuyak(Seed* laser) {
  int32_t closed = 0;
  std::vector<engine::Ref<Seed>> pool;
  for (const engine::Ref<Seed>& s : seeds) {
    if (!s) continue;
    const Seed::SeedType type = s->seedType;
    if ((type == Seed::SeedType::Good || type == Seed::SeedType::Bad || type == Seed::SeedType::Respawn) &&
        s->seedState == Seed::SeedState::Default)
      ++closed;
    // Bombs and the UFO are never aimed at; the laser itself may be.
    if (type != Seed::SeedType::Bomb && type != Seed::SeedType::UFO && !Gone(*s)) pool.push_back(s);
  }
  const auto m = static_cast<size_t>(std::min(kLaserTargets, closed));
  std::vector<engine::Ref<Seed>> targets;
  int32_t worth = 0;
  while (targets.size() < m && !pool.empty()) {
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
    worth += pool[pick]->seedType == Seed::SeedType::Bad ? 3 : 1;
    targets.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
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

// No shell to wait for and every drupelet is open: the worm comes out of the chosen seed at once.
engine::Sequence BlackBerry::WormSequence() {
  co_await engine::Wait(wormStartInterval);
  while (wormCounter > 0) {
    std::vector<Seed*> closedBad;
    for (const engine::Ref<Seed>& s : seeds) {
      if (s && s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Default)
        closedBad.push_back(s.get());
    }
    if (closedBad.empty()) co_return;
    closedBad[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(closedBad.size())))]
        ->WormGetOut();
    co_await engine::Wait(wormInterval);
  }
}

engine::Sequence BlackBerry::InsectAppearSequence() {
  const engine::Vector3 fruit = transform().position();
  const engine::Vector3 start = fruit + engine::Vector3{0, 3, 0};
  // x is 0 in scene coordinates whatever the fruit's x: the rim's top on the screen axis.
  const engine::Vector3 target{0, fruit.y + radius, 0};
  engine::GameObject* copy = engine::Instantiate(insectPrefab, nullptr);
  Insect* bug = copy ? copy->GetComponent<Insect>() : nullptr;
  if (!bug) {
    engine::Log::Error("blackberry level \"" + gameObject()->name() + "\": insect template \"" +
                       insectPrefab + "\" is missing or carries no Insect; the level goes on without it");
    if (copy) engine::Destroy(copy);
    co_return;
  }
  engine::Ref<Insect> arriving = bug;
  copy->transform().SetPosition(start);
  copy->transform().SetRotation(90);
  float timer = 0;
  while (timer < kInsectArrival) {
    co_await engine::NextFrame();
    if (!arriving) co_return;
    timer = std::min(kInsectArrival, timer + engine::Time::deltaTime());
    arriving->transform().SetPosition(start + (target - start) * (timer / kInsectArrival));
  }
  co_await engine::NextFrame();
  insect = arriving;
}
