#include "fruits/garnet.h"

#include "engine/core/clock.h"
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

constexpr int kPlacementAttempts = 100;  // per kind of special seed and ring
constexpr float kPlainWidth = 100;       // raw width of a special seed, before rescaling to 360
constexpr float kMiddleScale = 2.3f;     // the centre picture's size over the current ring's radius
constexpr float kHenStep = 1.1f;         // the bird steps in this many ring distances per cleared ring
constexpr float kDropLength = 0.5f;
constexpr float kDropSpeed = 10;  // units per second down the screen, and degrees per second of turn
constexpr int kLaserTargets = 5;
constexpr float kLaserLength = 1;
constexpr float kBurstLength = 0.5f;
constexpr float kInsectArrival = 0.33f;
constexpr float kInsectRunFactor = 2.5f;  // the insect runs round this much faster than the fruit's base spin
constexpr int kWorms = 3;

bool Contains(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

// Candidate k is too close to a placed b when |b - k| < 4 or |b + n - k| <= 3. Only this one
// form of wrap-around is tested, so the rule is one-sided across the ring's first index.
bool TooClose(const std::vector<int32_t>& placed, int32_t k, int32_t n) {
  return std::any_of(placed.begin(), placed.end(),
                     [&](int32_t b) { return std::abs(b - k) < 4 || std::abs(b + n - k) <= 3; });
}

bool Whole(const Seed& s) { return s.seedState == Seed::SeedState::Default; }
bool Gone(const Seed& s) {
  return s.seedState == Seed::SeedState::Eaten || s.seedState == Seed::SeedState::Respawn;
}

int32_t At(const std::vector<int32_t>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
}

}  // namespace

// ---- building the rings -----------------------------------------------------------------

void Garnet::Init() {
  if (middle) middle->transform().SetLocalScale({kMiddleScale * radius, kMiddleScale * radius, 1});
  if (henHolder) henHolder->transform().SetLocalPosition({0, -radius, 0});
  const int32_t rings = RingCount();
  goodSeedsOnRadiuses.assign(static_cast<size_t>(rings), 0);
  currentRow = 0;
  if (Hen* hen = Hen::Instance()) hen->correction = {};

  // Seeded from the wall clock's second so layouts differ from play to play; a test fixes
  // the clock to fix the layout.
  const engine::LocalTime now = engine::Clock::Current().Now();
  engine::Random::InitState(static_cast<int32_t>(std::lround(now.second * 1000.0)));

  const bool emptyRing =
      std::any_of(seedsOnRadiuses.begin(), seedsOnRadiuses.end(), [](int32_t n) { return n < 1; });
  if (rings == 0 || emptyRing || !seedHolder) {
    engine::Log::Error("garnet level \"" + gameObject()->name() + "\" has " + std::to_string(rings) +
                       " rings, an empty ring or no seed holder; nothing is laid out");
    return;
  }

  // A ring cut short by a broken seed template stops the layout there.
  for (int32_t i = 0; i < rings && static_cast<int32_t>(seeds.size()) == RingStart(i); ++i) {
    const RingCounts counts{RingStart(i),
                            seedsOnRadiuses[static_cast<size_t>(i)],
                            At(badSeedsOnRadiuses, i),
                            At(bombsOnRadiuses, i),
                            At(laserSeedsAmount, i),
                            At(colorSeedsAmount, i),
                            i == 0 && gameplayChangingSeedType != GCST_None};
    const RingLayout layout = ChooseRing(counts);
    const float r = RingRadius(i);
    float theta = 0;
    for (int32_t j = 0; j < counts.seeds; ++j) {
      const int32_t x = counts.start + j;
      engine::GameObject* copy = engine::Instantiate(seedPrefab, &seedHolder->transform());
      Seed* seed = copy ? copy->GetComponent<Seed>() : nullptr;
      if (!seed) {
        engine::Log::Error("garnet level \"" + gameObject()->name() + "\": seed template \"" + seedPrefab +
                           "\" is missing or carries no Seed; the rings stop at seed " + std::to_string(x));
        if (copy) engine::Destroy(copy);
        break;
      }
      const Seed::SeedType kind = KindAt(layout, x);
      seed->InitType(kind);
      if (kind == Seed::SeedType::Bad) badSeeds.push_back(seed);
      if (kind == Seed::SeedType::Good) {
        ++goodSeedsOnRadiuses[static_cast<size_t>(i)];
        ++goodSeedCounter;
      }
      seed->isOnTopRadius = i == 0;
      seeds.push_back(seed);

      const float w = layout.widths[static_cast<size_t>(j)];
      theta += j == 0 ? w / 2 : layout.widths[static_cast<size_t>(j) - 1] / 2 + w / 2;
      engine::Transform& t = seed->transform();
      t.SetLocalPosition({r * std::sin(theta * engine::kDeg2Rad), r * std::cos(theta * engine::kDeg2Rad), 0});
      t.SetLocalRotation(-theta);
      // A seed 18 degrees wide on a ring of radius 1 has scale 1, so a seed is as big as its
      // arc whatever the ring.
      const float q = r * w / 18.0f;
      t.SetLocalScale({q, q, 1});
      SpecialSeedSetup(seed);
    }
  }

  if (insectPresent) insectSequence_.Start(*this, InsectAppearSequence());
  wormCounter = kWorms;
  wormSchedule.Start(*this, WormSequence());
  goodSeedsOnStart = goodSeedCounter;
}

Garnet::RingLayout Garnet::ChooseRing(const RingCounts& c) {
  RingLayout l;
  const int32_t n = std::max(1, c.seeds);
  const int32_t s0 = c.start, e0 = c.start + n;
  auto next = [&](int32_t k) { return k + 1 == e0 ? s0 : k + 1; };
  auto previous = [&](int32_t k) { return k - 1 < s0 ? e0 - 1 : k - 1; };
  auto flank = [&](int32_t k) {
    l.bad.push_back(next(k));
    l.bad.push_back(previous(k));
  };
  auto under = [](const std::vector<int32_t>& list, int32_t wanted) {
    return static_cast<int32_t>(list.size()) < wanted;
  };
  int32_t& s = l.special;
  if (c.hasSpecial) {
    s = s0 + engine::Random::Range(0, n);
    flank(s);
  }
  // The test against the game-changing seed runs with s = -1 too, which keeps the first three
  // seeds of the whole fruit plain.
  auto bySpecial = [&](int32_t k) { return std::abs(s - k) < 4; };
  for (int a = 0; a < kPlacementAttempts && under(l.bomb, c.bombs); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (bySpecial(k) || TooClose(l.bomb, k, n)) continue;
    l.bomb.push_back(k);
    flank(k);
  }
  for (int a = 0; a < kPlacementAttempts && under(l.laser, c.lasers); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (bySpecial(k) || TooClose(l.laser, k, n) || TooClose(l.bomb, k, n)) continue;
    l.laser.push_back(k);
    flank(k);
  }
  // Colour seeds do not consult each other, so two may sit side by side.
  for (int a = 0; a < kPlacementAttempts && under(l.color, c.colors); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (bySpecial(k) || TooClose(l.laser, k, n) || TooClose(l.bomb, k, n)) continue;
    l.color.push_back(k);
  }
  // The flanking entries count towards the wanted number and stay even beyond it.
  for (int a = 0; a < kPlacementAttempts && under(l.bad, c.bad); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (k == s || Contains(l.bad, k) || Contains(l.color, k) || Contains(l.bomb, k) || Contains(l.laser, k))
      continue;
    l.bad.push_back(k);
  }

  float sum = 0;
  for (int32_t j = 0; j < n; ++j) {
    const int32_t x = s0 + j;
    const bool plain = Contains(l.bomb, x) || Contains(l.laser, x) || Contains(l.color, x) || x == s;
    const float raw = plain ? kPlainWidth : engine::Random::Range(0.9f * kPlainWidth, 1.1f * kPlainWidth);
    l.widths.push_back(raw);
    sum += raw;
  }
  for (float& w : l.widths) w = w * 360.0f / sum;
  return l;
}

Seed::SeedType Garnet::KindAt(const RingLayout& layout, int32_t index) const {
  if (Contains(layout.bad, index)) return Seed::SeedType::Bad;
  if (Contains(layout.bomb, index)) return Seed::SeedType::Bomb;
  if (Contains(layout.laser, index)) return Seed::SeedType::Laser;
  if (Contains(layout.color, index)) return Seed::SeedType::Color;
  if (index == layout.special) {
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
  return Seed::SeedType::Good;
}

int32_t Garnet::RingStart(int32_t i) const {
  int32_t start = 0;
  for (int32_t r = 0; r < i && r < RingCount(); ++r) start += seedsOnRadiuses[static_cast<size_t>(r)];
  return start;
}

int32_t Garnet::RingEnd(int32_t i) const { return RingStart(i) + At(seedsOnRadiuses, i); }

int32_t Garnet::RingOf(int32_t index) const {
  for (int32_t i = 0; i < RingCount(); ++i) {
    if (RingStart(i) <= index && index < RingEnd(i)) return i;
  }
  return -1;
}

int32_t Garnet::IndexOf(const Seed* seed) const {
  for (size_t i = 0; i < seeds.size(); ++i) {
    if (seeds[i].get() == seed) return static_cast<int32_t>(i);
  }
  return -1;
}

// ---- movement and the bird --------------------------------------------------------------

void Garnet::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || gameplay->IsPaused()) return;
  const float dt = engine::Time::deltaTime();
  const float rho = HenDistance(currentRow);
  // Angular speeds rise as the bird's circle shrinks: 1 on ring 0. The catalogue keeps the
  // innermost ring above the centre, so rho + 1 stays well above 0.
  const float k = (radius + 1) / std::max(0.01f, rho + 1);
  if (seedHolder) seedHolder->transform().Rotate(speed * k * dt);
  if (henHolder && henHolder->transform().parent())
    henHolder->transform().parent()->Rotate(k * henSpeed * dt);
  if (Insect* bug = insect.get()) {
    // On the bird's circle, at 2.5 times the fruit's base spin (not sped up by k).
    ring::RunInsectRound(*bug, transform().position(), rho, dt * speed * kInsectRunFactor);
  }
}

engine::Transform* Garnet::GetHenHolder(engine::Vector3 initialPosition) {
  if (!henHolder) return &transform();
  return &ring::AimHolderAtBird(henHolder->transform(), radius, initialPosition);
}

engine::Transform* Garnet::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ------------------------------------------------------------------------

int32_t* Garnet::GoodLeftOn(int32_t row) {
  return row >= 0 && static_cast<size_t>(row) < goodSeedsOnRadiuses.size()
             ? &goodSeedsOnRadiuses[static_cast<size_t>(row)]
             : nullptr;
}

void Garnet::GoodSeedEaten() {
  // Whatever the bird ate is booked to the ring it eats from.
  GoodSeedEaten(currentRow);
}

void Garnet::GoodSeedEaten(int32_t row) {
  --goodSeedCounter;
  if (int32_t* left = GoodLeftOn(row)) --*left;
  if (const int32_t* current = GoodLeftOn(currentRow); current && *current == 0) ClearCurrentRing();
}

void Garnet::ClearCurrentRing() {
  StartSequence(DestroyLayerSequence(currentRow));
  if (henHolder) {
    engine::Transform& holder = henHolder->transform();
    holder.SetLocalPosition(holder.localPosition() + engine::Vector3{0, kHenStep * radiusShift, 0});
  }
  // On the last ring the bird still steps in, but the ring stays current: the level is won.
  if (currentRow < RingCount() - 1) ++currentRow;
  RefreshRings();
  wormSchedule.Stop();
  wormSchedule.Start(*this, WormSequence());
}

void Garnet::RefreshRings() {
  if (middle) {
    const float size = kMiddleScale * RingRadius(currentRow);
    middle->transform().SetLocalScale({size, size, 1});
  }
  for (int32_t x = RingStart(currentRow); x < RingEnd(currentRow) && x < static_cast<int32_t>(seeds.size());
       ++x) {
    if (Seed* s = seeds[static_cast<size_t>(x)].get()) {
      s->isOnTopRadius = true;
      s->UpdateVisual();
    }
  }
}

void Garnet::IncreaseSeedCounter(Seed* s) {
  ++goodSeedCounter;
  if (int32_t* left = GoodLeftOn(RingOf(IndexOf(s)))) ++*left;
}

void Garnet::DecreaseSeedCounter(Seed* s) {
  // A converted seed of the current ring that was not eaten can be the one that empties it.
  GoodSeedEaten(RingOf(IndexOf(s)));
}

Seed* Garnet::GetNextComboSeed(Seed* seed) {
  const int32_t i = IndexOf(seed);
  const auto n = static_cast<int32_t>(seeds.size());
  if (i < 0) return nullptr;
  // In index order, across ring boundaries.
  for (int32_t step = 1; step < n; ++step) {
    Seed* candidate = seeds[static_cast<size_t>((i + step) % n)].get();
    if (candidate && candidate->seedType == Seed::SeedType::Good && Whole(*candidate)) return candidate;
  }
  return nullptr;
}

// ---- dropping a cleared ring ------------------------------------------------------------

engine::Sequence Garnet::DestroyLayerSequence(int32_t layer) {
  std::vector<engine::Ref<engine::GameObject>> pieces;
  for (int32_t x = RingStart(layer); x < RingEnd(layer) && x < static_cast<int32_t>(seeds.size()); ++x) {
    Seed* s = seeds[static_cast<size_t>(x)].get();
    if (!s || s->seedState == Seed::SeedState::Eaten) continue;
    if (engine::GameObject* piece = s->TakeSeed()) pieces.push_back(piece);
  }
  float timer = 0;
  while (timer < kDropLength) {
    co_await engine::NextFrame();
    const float dt = engine::Time::deltaTime();
    timer = std::min(kDropLength, timer + dt);
    for (const engine::Ref<engine::GameObject>& piece : pieces) {
      if (!piece) continue;
      engine::Transform& t = piece->transform();
      t.SetPosition(t.position() + engine::Vector3{0, -kDropSpeed * dt, 0});
      t.Rotate(-kDropSpeed * dt);
    }
  }
  co_await engine::NextFrame();
  for (const engine::Ref<engine::GameObject>& piece : pieces) {
    if (piece) engine::Destroy(piece.get());
  }
}

// ---- bomb -------------------------------------------------------------------------------

void Garnet::BombExplode(Seed* bomb) {
  const int32_t a = IndexOf(bomb);
  if (a < 0 || RingCount() == 0) return;
  bomb->Explode();
  const int32_t c = currentRow;
  const int32_t last = RingCount() - 1;
  std::vector<engine::Ref<Seed>> neighbours;
  auto visit = [&](int32_t x, int32_t ring) {
    if (x < 0 || static_cast<size_t>(x) >= seeds.size()) return;
    Seed* s = seeds[static_cast<size_t>(x)].get();
    if (!s || s->seedState == Seed::SeedState::Eaten) return;
    if (std::any_of(neighbours.begin(), neighbours.end(),
                    [s](const engine::Ref<Seed>& o) { return o.get() == s; }))
      return;
    neighbours.push_back(s);
    // Specials among them are only removed; their own effects do not fire.
    if (s->seedType == Seed::SeedType::Good) {
      GoodSeedEaten(ring);
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      WormEaten(s->wormSize);
    }
  };
  const int32_t s0 = RingStart(c);
  // The current ring, then the next one inward: on the current ring two seeds forward and
  // three back, on the next one the three seeds nearest the bomb's projected place.
  for (int32_t g = c; g <= c + 1 && g <= last; ++g) {
    const int32_t t = g - c;
    const int32_t st = RingStart(g);
    const int32_t et = RingEnd(std::min(g, last));
    const int32_t p =
        st + ((a - s0) * seedsOnRadiuses[static_cast<size_t>(g)]) / seedsOnRadiuses[static_cast<size_t>(c)];
    int32_t x = p;
    for (int32_t i = 0; i < 2 - t; ++i) {
      x = x + 1 > et - 1 ? st : x + 1;
      visit(x, g);
    }
    x = p + t;
    for (int32_t i = 0; i < 3 - t; ++i) {
      x = x - 1 < st ? et - 1 : x - 1;
      visit(x, g);
    }
  }
  StartSequence(ExplodeSequence(std::move(neighbours)));
}

engine::Sequence Garnet::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  // A neighbour that the bomb's own ring clear already dropped has its piece falling.
  std::erase_if(neighbours,
                [](const engine::Ref<Seed>& s) { return !s || s->seedState == Seed::SeedState::Eaten; });
  // Named first: g++ 12 would destroy the argument temporaries of a call inside co_await twice.
  engine::Sequence explode = ring::ExplodeOutward(std::move(neighbours), nullptr);
  co_await explode;
}

// ---- laser ------------------------------------------------------------------------------

int32_t Garnet::LaserHuyak(Seed* laser) {
  const int32_t s0 = RingStart(currentRow),
                e0 = std::min(RingEnd(currentRow), static_cast<int32_t>(seeds.size()));
  int32_t closed = 0;
  for (int32_t x = s0; x < e0; ++x) {
    const Seed* s = seeds[static_cast<size_t>(x)].get();
    if (s && (s->seedType == Seed::SeedType::Good || s->seedType == Seed::SeedType::Bad) && Whole(*s))
      ++closed;
  }
  // Any type that is still there may be a target, the laser itself included; every closed
  // good or bad seed is one, so the draws always find enough.
  const int32_t m = std::min(kLaserTargets, closed);
  std::vector<engine::Ref<Seed>> targets;
  while (static_cast<int32_t>(targets.size()) < m) {
    Seed* s = seeds[static_cast<size_t>(engine::Random::Range(s0, e0))].get();
    if (!s || Gone(*s)) continue;
    if (std::any_of(targets.begin(), targets.end(), [s](const engine::Ref<Seed>& o) { return o.get() == s; }))
      continue;
    targets.push_back(s);
  }
  const engine::Vector3 from = laser ? laser->transform().position() : transform().position();
  StartSequence(LaserExplodeSequence(from, targets));
  return static_cast<int32_t>(targets.size());
}

engine::Sequence Garnet::LaserExplodeSequence(engine::Vector3 laserPosition,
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
  float timer = 0;
  while (timer < kLaserLength) {
    co_await engine::NextFrame();
    timer = std::min(kLaserLength, timer + engine::Time::deltaTime());
  }

  // Counted only now, and only what is still whole: a seed the bird ate meanwhile, or that
  // fell with its cleared ring, was counted already.
  for (const engine::Ref<Seed>& target : targets) {
    if (!target) continue;
    if (Whole(*target) &&
        (target->seedType == Seed::SeedType::Good || target->seedType == Seed::SeedType::Respawn)) {
      GoodSeedEaten();
    } else if (target->seedType == Seed::SeedType::Bad && target->seedState == Seed::SeedState::Worm) {
      WormEaten(target->wormSize);
    }
  }
  if (goodSeedCounter <= 0) {
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Finish(false);
  }
  std::vector<engine::Ref<engine::GameObject>> bursts;
  for (const engine::Ref<Seed>& target : targets) {
    if (!target) continue;
    // A target already eaten (the laser seed itself, one the bird took, one that fell with
    // its ring) would only replay its eating effects.
    if (target->seedState != Seed::SeedState::Eaten) target->WasEaten();
    if (engine::GameObject* burst = engine::Instantiate(laserPrefabBoom, holder)) {
      burst->transform().SetPosition(target->transform().position());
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

// ---- worms and the insect ---------------------------------------------------------------

engine::Sequence Garnet::WormSequence() {
  co_await engine::Wait(wormStartInterval);
  while (wormCounter > 0) {
    // Only the rings the bird has reached: 0 .. currentRow.
    std::vector<engine::Ref<Seed>> closedBad;
    const int32_t end = std::min(RingEnd(currentRow), static_cast<int32_t>(seeds.size()));
    for (int32_t x = 0; x < end; ++x) {
      const engine::Ref<Seed>& s = seeds[static_cast<size_t>(x)];
      if (s && s->seedType == Seed::SeedType::Bad && Whole(*s)) closedBad.push_back(s);
    }
    // The colour switch turns back exactly the seeds of badSeeds when it ends; while it
    // runs, its converted seeds are not Bad and must not drop out of the list.
    if (!IsColorSwitchRunning()) badSeeds = closedBad;
    if (closedBad.empty()) co_return;
    engine::Ref<Seed> pick =
        closedBad[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(closedBad.size())))];
    if (!pick->IsOpened()) {
      // A named awaiter: GCC 12 destroys a capturing lambda made inside the co_await
      // expression twice, which would release the seed handle once too often.
      engine::WaitUntil opened([pick] { return !pick || pick->IsOpened(); });
      co_await opened;
    }
    if (pick && Whole(*pick)) pick->WormGetOut();
    co_await engine::Wait(wormInterval);
  }
}

engine::Sequence Garnet::InsectAppearSequence() {
  const engine::Vector3 fruit = transform().position();
  const engine::Vector3 start = fruit + engine::Vector3{0, 3, 0};
  // x is 0 in scene coordinates whatever the fruit's x.
  const engine::Vector3 target{0, fruit.y + radius, 0};
  engine::GameObject* copy = engine::Instantiate(insectPrefab, nullptr);
  Insect* bug = copy ? copy->GetComponent<Insect>() : nullptr;
  if (!bug) {
    engine::Log::Error("garnet level \"" + gameObject()->name() + "\": insect template \"" + insectPrefab +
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
