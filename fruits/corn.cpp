#include "fruits/corn.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Placement tries per kind of special seed; a crowded ring simply gets fewer.
constexpr int kPlacementAttempts = 100;
constexpr float kPlainWidth = 100;  // raw width of a special seed, before rescaling to 360
constexpr int kBombReach = 2;       // seeds a bomb takes on each side
constexpr float kPieceSpeed = 10;   // units per second, bombed pieces flying out
constexpr float kExplodeLength = 1;
constexpr int kLaserTargets = 5;
constexpr float kLaserLength = 1;
constexpr float kBurstLength = 0.5f;
constexpr float kInsectArrival = 0.33f;
constexpr float kInsectRimFactor = 2.5f;  // the insect runs round the rim this much faster than the ring
constexpr int kWorms = 3;

bool Contains(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

// A placed index a is near candidate k when |a - k| <= 3 or |a + n - k| <= 3. Only this one
// form of wrap-around is tested, so the rule is deliberately one-sided across index 0.
bool Near(int32_t a, int32_t k, int32_t n) { return std::abs(a - k) <= 3 || std::abs(a + n - k) <= 3; }
bool AnyNear(const std::vector<int32_t>& list, int32_t k, int32_t n) {
  return std::any_of(list.begin(), list.end(), [&](int32_t a) { return Near(a, k, n); });
}

int32_t Next(int32_t i, int32_t n) { return i + 1 == n ? 0 : i + 1; }
int32_t Previous(int32_t i, int32_t n) { return i - 1 < 0 ? n - 1 : i - 1; }

bool Gone(const Seed& s) {
  return s.seedState == Seed::SeedState::Eaten || s.seedState == Seed::SeedState::Respawn;
}

}  // namespace

// ---- building the ring ----------------------------------------------------------------

void Corn::Init() {
  SpecialFruitSetup();
  const engine::Vector3 fruitScale{2 * radius, 2 * radius, 1};
  if (middle) middle->transform().SetLocalScale(fruitScale);
  if (back) back->transform().SetLocalScale(fruitScale);
  if (Hen* hen = Hen::Instance()) hen->correction = {};

  // Seeded from the wall clock's second so layouts differ from play to play; a test fixes
  // the clock to fix the layout.
  const engine::LocalTime now = engine::Clock::Current().Now();
  engine::Random::InitState(static_cast<int32_t>(std::lround(now.second * 1000.0)));

  const int32_t n = seedsAmount;
  if (n < 1 || !seedHolder) {
    engine::Log::Error("corn level \"" + gameObject()->name() + "\" has " + std::to_string(n) +
                       " seeds or no seed holder; nothing is laid out");
    return;
  }
  layout_ = ChooseLayout({n, badSeedsAmount, bombsAmount, laserSeedsAmount, colorSeedsAmount,
                          gameplayChangingSeedType != GCST_None, GetFruitType() != FruitType::Pistachio});
  angleSizes = ChooseWidths(layout_, n, GetSizeRandomizationRange());
  angles.clear();
  for (int32_t i = 0; i < n; ++i) {
    const auto at = static_cast<size_t>(i);
    angles.push_back(i == 0 ? angleSizes[0] / 2
                            : angles[at - 1] + angleSizes[at - 1] / 2 + angleSizes[at] / 2);
  }

  for (int32_t i = 0; i < n; ++i) {
    engine::GameObject* copy = engine::Instantiate(seedPrefab, &seedHolder->transform());
    Seed* seed = copy ? copy->GetComponent<Seed>() : nullptr;
    if (!seed) {
      engine::Log::Error("corn level \"" + gameObject()->name() + "\": seed template \"" + seedPrefab +
                         "\" is missing or carries no Seed; the ring stops at seed " + std::to_string(i));
      if (copy) engine::Destroy(copy);
      break;
    }
    const Seed::SeedType kind = KindAt(i);
    seed->InitType(kind);
    if (kind == Seed::SeedType::Bad) badSeeds.push_back(seed);
    if (kind == Seed::SeedType::Good) ++goodSeedCounter;
    SpecialSeedSetup(seed, i);
    seeds.push_back(seed);
  }

  if (insectPresent) insectSequence_.Start(*this, InsectAppearSequence());
  if (tutorialType == TT_None) {
    wormCounter = kWorms;
    wormSchedule.Start(*this, WormSequence());
  }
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
  // Bombs keep four seeds away from the game-changing seed (a strict test, unlike `Near`).
  for (int attempt = 0; attempt < kPlacementAttempts && under(layout.bomb, counts.bombs); ++attempt) {
    const int32_t k = engine::Random::Range(0, n);
    if (AnyNear(layout.bomb, k, n) || std::abs(s - k) < 4 || std::abs(s + n - k) < 4) continue;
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
  // The flanking entries count towards the wanted number and stay even beyond it; colour
  // seeds are not consulted, so a bad seed can take a colour seed's place.
  for (int attempt = 0; attempt < kPlacementAttempts && under(layout.bad, counts.bad); ++attempt) {
    const int32_t k = engine::Random::Range(0, n);
    if (Contains(layout.bad, k) || Contains(layout.bomb, k) || Contains(layout.laser, k) || k == s) continue;
    layout.bad.push_back(k);
  }
  return layout;
}

std::vector<float> Corn::ChooseWidths(const Layout& layout, int32_t seeds, float range) {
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
  return widths;
}

Seed::SeedType Corn::KindAt(int32_t i) const {
  if (Contains(layout_.bad, i)) return Seed::SeedType::Bad;
  if (Contains(layout_.bomb, i)) return Seed::SeedType::Bomb;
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
  if (Contains(layout_.laser, i)) return Seed::SeedType::Laser;
  if (Contains(layout_.color, i)) return Seed::SeedType::Color;
  return Seed::SeedType::Good;
}

void Corn::SpecialSeedSetup(Seed* seed, int32_t n) {
  const float theta = angles[static_cast<size_t>(n)];
  const float w = angleSizes[static_cast<size_t>(n)];
  engine::Transform& t = seed->transform();
  t.SetLocalPosition(
      {radius * std::sin(theta * engine::kDeg2Rad), radius * std::cos(theta * engine::kDeg2Rad), 0});
  t.SetLocalRotation(-theta);
  // A seed of the plain width 18 degrees on a ring of radius 1 has scale 1.
  const float q = radius * w / 18.0f;
  t.SetLocalScale({q, q, 1});
}

// ---- movement and the bird --------------------------------------------------------------

void Corn::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (gameplay && !gameplay->IsPaused()) UpdateMovement();
}

void Corn::UpdateMovement() {
  const float dt = engine::Time::deltaTime();
  if (seedHolder) seedHolder->transform().Rotate(speed * speedMultiplicator * dt);
  if (henHolder && henHolder->transform().parent()) henHolder->transform().parent()->Rotate(henSpeed * dt);
  if (Insect* bug = insect.get()) {
    engine::Transform& t = bug->transform();
    const float a = t.rotation() + dt * speed * kInsectRimFactor;
    t.SetPosition(transform().position() + engine::Vector3{radius * std::cos(a * engine::kDeg2Rad),
                                                           radius * std::sin(a * engine::kDeg2Rad), 0});
    t.SetRotation(a);
  }
}

engine::Transform* Corn::GetHenHolder(engine::Vector3 initialPosition) {
  if (!henHolder) return &transform();
  engine::Transform& holder = henHolder->transform();
  holder.SetLocalPosition({0, -radius, 0});
  if (engine::Transform* pivot = holder.parent()) {
    const engine::Vector3 v = initialPosition - pivot->position();
    const float phi = std::atan2(v.y, v.x) * engine::kRad2Deg;
    // The holder hangs at -90 degrees from its pivot; this turns it to face the bird.
    pivot->SetLocalRotation(phi - 270.0f);
  }
  return &holder;
}

engine::Transform* Corn::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ----------------------------------------------------------------------------

void Corn::GoodSeedEaten() { --goodSeedCounter; }

int32_t Corn::IndexOf(const Seed* seed) const {
  for (size_t i = 0; i < seeds.size(); ++i) {
    if (seeds[i].get() == seed) return static_cast<int32_t>(i);
  }
  return -1;
}

Seed* Corn::GetNextComboSeed(Seed* seed) {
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

void Corn::BombExplode(Seed* bomb) {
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
    // Specials among them are only removed; their own effects do not fire.
    if (s->seedType == Seed::SeedType::Good || s->seedType == Seed::SeedType::Respawn) {
      GoodSeedEaten();
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      WormEaten(s->wormSize);
    }
  }
  StartSequence(ExplodeSequence(std::move(neighbours)));
}

engine::Sequence Corn::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  std::vector<engine::Ref<engine::GameObject>> pieces;
  for (const engine::Ref<Seed>& s : neighbours) {
    if (!s) continue;
    if (engine::GameObject* piece = s->TakeSeed()) pieces.push_back(piece);
  }
  float elapsed = 0;
  while (elapsed < kExplodeLength) {
    co_await engine::NextFrame();
    const float dt = engine::Time::deltaTime();
    elapsed = std::min(kExplodeLength, elapsed + dt);
    for (const engine::Ref<engine::GameObject>& piece : pieces) {
      if (!piece) continue;
      engine::Transform& t = piece->transform();
      // Along the piece's own up axis, which points away from the fruit's centre.
      const float zeta = t.rotation() * engine::kDeg2Rad;
      t.SetPosition(t.position() + engine::Vector3{std::sin(-zeta), std::cos(-zeta), 0} * (dt * kPieceSpeed));
    }
  }
  for (const engine::Ref<engine::GameObject>& piece : pieces) {
    if (piece) engine::Destroy(piece.get());
  }
}

// ---- laser --------------------------------------------------------------------------------------

int32_t Corn::LaserHuyak(Seed* laser) {
  int32_t closed = 0;
  std::vector<engine::Ref<Seed>> pool;
  for (const engine::Ref<Seed>& s : seeds) {
    if (!s) continue;
    if ((s->seedType == Seed::SeedType::Good || s->seedType == Seed::SeedType::Bad) &&
        s->seedState == Seed::SeedState::Default)
      ++closed;
    if (!Gone(*s)) pool.push_back(s);  // any type, the laser itself included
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

engine::Sequence Corn::LaserExplodeSequence(engine::Vector3 laserPosition,
                                            std::vector<engine::Ref<Seed>> targets) {
  engine::Transform* holder = GetSeedHolder();
  std::vector<engine::Ref<engine::GameObject>> beams;
  for (const engine::Ref<Seed>& target : targets) {
    const engine::Vector3 at = target->transform().position();
    const engine::Vector3 d = laserPosition - at;
    engine::GameObject* beam = engine::Instantiate(laserPrefab, holder);
    if (!beam) continue;
    beam->transform().SetPosition(at + d / 2);
    beam->transform().SetRotation(std::atan2(d.y, d.x) * engine::kRad2Deg);
    const float length = d.Length() * 0.25f;
    beam->transform().SetLocalScale({length, length, 1});
    beams.push_back(beam);
  }
  co_await engine::Wait(kLaserLength);

  // Counted only now, and only what is still whole: a seed the bird ate meanwhile was
  // counted by the bird.
  for (const engine::Ref<Seed>& target : targets) {
    if (!target) continue;
    if (target->seedState == Seed::SeedState::Default &&
        (target->seedType == Seed::SeedType::Good || target->seedType == Seed::SeedType::Respawn)) {
      GoodSeedEaten();
    } else if (target->seedType == Seed::SeedType::Bad && target->seedState == Seed::SeedState::Worm) {
      WormEaten(target->wormSize);
    }
  }
  if (SeedsLeft() <= 0) {
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Finish(false);
  }
  std::vector<engine::Ref<engine::GameObject>> bursts;
  for (const engine::Ref<Seed>& target : targets) {
    if (!target) continue;
    const engine::Vector3 at = target->transform().position();
    // A target already eaten (the laser seed itself, or one the bird took) would only
    // replay its eating effects.
    if (target->seedState != Seed::SeedState::Eaten) target->WasEaten();
    if (engine::GameObject* burst = engine::Instantiate(laserPrefabBoom, holder)) {
      burst->transform().SetPosition(at);
      burst->transform().SetRotation(0);
      bursts.push_back(burst);
    }
  }
  for (const engine::Ref<engine::GameObject>& beam : beams) {
    if (beam) engine::Destroy(beam.get());
  }
  co_await engine::Wait(kBurstLength);
  for (const engine::Ref<engine::GameObject>& burst : bursts) {
    if (burst) engine::Destroy(burst.get());
  }
}

// ---- worms and the insect ------------------------------------------------------------------------

engine::Sequence Corn::WormSequence() {
  if (HullPresent()) co_await engine::WaitUntil([this] { return !HullPresent(); });
  co_await engine::Wait(wormStartInterval);
  while (wormCounter > 0) {
    std::vector<engine::Ref<Seed>> closedBad;
    for (const engine::Ref<Seed>& s : seeds) {
      if (s && s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Default)
        closedBad.push_back(s);
    }
    // The colour switch turns back exactly the seeds of badSeeds when it ends; while it
    // runs, its converted seeds are not Bad and must not drop out of the list.
    if (!IsColorSwitchRunning()) badSeeds = closedBad;
    if (closedBad.empty()) co_return;
    engine::Ref<Seed> pick =
        closedBad[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(closedBad.size())))];
    if (!pick->IsOpened()) co_await engine::WaitUntil([pick] { return !pick || pick->IsOpened(); });
    if (pick && pick->seedState == Seed::SeedState::Default) pick->WormGetOut();
    co_await engine::Wait(wormInterval);
  }
}

engine::Sequence Corn::InsectAppearSequence() {
  if (HullPresent()) co_await engine::WaitUntil([this] { return !HullPresent(); });
  const engine::Vector3 fruit = transform().position();
  const engine::Vector3 start = fruit + engine::Vector3{0, 3, 0};
  // x is 0 in scene coordinates whatever the fruit's x: the rim's top on the screen axis.
  const engine::Vector3 target{0, fruit.y + radius, 0};
  engine::GameObject* copy = engine::Instantiate(insectPrefab, nullptr);
  Insect* bug = copy ? copy->GetComponent<Insect>() : nullptr;
  if (!bug) {
    engine::Log::Error("corn level \"" + gameObject()->name() + "\": insect template \"" + insectPrefab +
                       "\" is missing or carries no Insect; the level goes on without it");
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
