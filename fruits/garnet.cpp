#include "fruits/garnet.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/layer_specials.h"
#include "fruits/layers.h"
#include "fruits/ring.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kMiddleScale = 2.3f;  // the centre picture's size over the current ring's radius
constexpr float kHenStep = 1.1f;      // the bird steps in this many ring distances per cleared ring
constexpr float kDropLength = 0.5f;
constexpr float kDropSpeed = 10;          // units per second down the screen, and degrees per second of turn
constexpr float kInsectRunFactor = 2.5f;  // the insect runs round this much faster than the fruit's base spin
constexpr int kWorms = 3;

using layers::At;
using ring::Contains;

}  // namespace

// ---- building the rings -----------------------------------------------------------------

void Garnet::Init() {
  if (middle) middle->transform().SetLocalScale({kMiddleScale * radius, kMiddleScale * radius, 1});
  if (henHolder) henHolder->transform().SetLocalPosition({0, -radius, 0});
  const int32_t rings = RingCount();
  goodSeedsOnRadiuses.assign(static_cast<size_t>(rings), 0);
  currentRow = 0;
  if (Hen* hen = Hen::Instance()) hen->correction = {};

  ring::SeedFromClock();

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
    const std::vector<float> angles = ring::CentreAngles(layout.widths);
    for (int32_t j = 0; j < counts.seeds; ++j) {
      const int32_t x = counts.start + j;
      const Seed::SeedType kind = KindAt(layout, x);
      Seed* seed = ring::AddSeed(*this, seedPrefab, seedHolder->transform(), kind, "garnet", x);
      if (!seed) break;
      if (kind == Seed::SeedType::Good) ++goodSeedsOnRadiuses[static_cast<size_t>(i)];
      seed->isOnTopRadius = i == 0;
      // A seed is as big as its arc whatever the ring.
      const auto at = static_cast<size_t>(j);
      ring::PlaceSeed(seed->transform(), angles[at], layout.widths[at], r);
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
  int32_t& s = l.special;
  if (c.hasSpecial) {
    s = s0 + engine::Random::Range(0, n);
    flank(s);
  }
  // The test against the game-changing seed runs with s = -1 too, which keeps the first three
  // seeds of the whole fruit plain. A game-changing seed near one end of the ring also keeps
  // the other end clear: its flank wraps there, and a special under a flank would turn bad.
  auto nearSpecial = [&](int32_t k) {
    return std::abs(s - k) < 4 || (s >= 0 && (std::abs(s + n - k) < 4 || std::abs(k + n - s) < 4));
  };
  const layers::SpecialLists lists{l.bad, l.bomb, l.laser, l.color};
  const layers::SpecialCounts counts{c.start, n, c.bad, c.bombs, c.lasers, c.colors, true};
  layers::DrawSpecials(lists, counts, s, flank, nearSpecial);
  const float sum = layers::DrawRawWidths(lists, counts, s, l.widths);
  for (float& w : l.widths) w = w * 360.0f / sum;
  return l;
}

Seed::SeedType Garnet::KindAt(const RingLayout& layout, int32_t index) const {
  if (Contains(layout.bad, index)) return Seed::SeedType::Bad;
  if (Contains(layout.bomb, index)) return Seed::SeedType::Bomb;
  if (Contains(layout.laser, index)) return Seed::SeedType::Laser;
  if (Contains(layout.color, index)) return Seed::SeedType::Color;
  if (index == layout.special) return ring::ChangingSeedKind(gameplayChangingSeedType);
  return Seed::SeedType::Good;
}

int32_t Garnet::RingStart(int32_t i) const { return layers::Start(seedsOnRadiuses, i); }
int32_t Garnet::RingEnd(int32_t i) const { return layers::End(seedsOnRadiuses, i); }
int32_t Garnet::RingOf(int32_t index) const { return layers::Of(seedsOnRadiuses, index); }
int32_t Garnet::IndexOf(const Seed* seed) const { return ring::IndexOf(seeds, seed); }

// ---- movement and the bird --------------------------------------------------------------

void Garnet::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || gameplay->IsPaused()) return;
  const float dt = engine::Time::deltaTime();
  const float rho = HenDistance(currentRow);
  // Angular speeds rise as the bird's circle shrinks: 1 on ring 0. The catalogue keeps the
  // innermost ring above the centre, so rho + 1 stays well above 0.
  const float k = (radius + 1) / std::max(0.01f, rho + 1);
  // The insect runs on the bird's circle, at 2.5 times the fruit's base spin (not sped up by k).
  ring::Turn(*this, seedHolder.get(), henHolder.get(), speed * k * dt, k * henSpeed * dt, rho,
             dt * speed * kInsectRunFactor);
}

engine::Transform* Garnet::GetHenHolder(engine::Vector3 initialPosition) {
  return ring::HenHolderFor(*this, henHolder.get(), radius, initialPosition);
}

engine::Transform* Garnet::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

// ---- bookkeeping ------------------------------------------------------------------------

int32_t* Garnet::GoodLeftOn(int32_t row) { return layers::Slot(goodSeedsOnRadiuses, row); }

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
  // In index order, across ring boundaries.
  return ring::NextWholeGoodSeed(seeds, seed);
}

// ---- dropping a cleared ring ------------------------------------------------------------

engine::Sequence Garnet::DestroyLayerSequence(int32_t layer) {
  std::vector<engine::Ref<engine::GameObject>> pieces;
  for (int32_t x = RingStart(layer); x < RingEnd(layer) && x < static_cast<int32_t>(seeds.size()); ++x) {
    Seed* s = seeds[static_cast<size_t>(x)].get();
    if (!s || s->seedState == Seed::SeedState::Eaten) continue;
    if (engine::GameObject* piece = s->TakeSeed()) pieces.push_back(piece);
  }
  return ring::DropPieces(std::move(pieces), kDropLength, kDropSpeed, nullptr);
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
  // Only the current ring's seeds are aimed at.
  const int32_t s0 = RingStart(currentRow),
                e0 = std::min(RingEnd(currentRow), static_cast<int32_t>(seeds.size()));
  const std::vector<engine::Ref<Seed>> onRing(seeds.begin() + s0, seeds.begin() + std::max(s0, e0));
  int32_t worth = 0;
  std::vector<engine::Ref<Seed>> targets = ring::PickLaserTargets(onRing, worth);
  const auto aimed = static_cast<int32_t>(targets.size());
  const engine::Vector3 from = laser ? laser->transform().position() : transform().position();
  StartSequence(LaserExplodeSequence(from, std::move(targets)));
  return aimed;
}

engine::Sequence Garnet::LaserExplodeSequence(engine::Vector3 laserPosition,
                                              std::vector<engine::Ref<Seed>> targets) {
  // A target that fell with its cleared ring meanwhile is no longer whole and counts nothing.
  return ring::LaserSequence(*this, {laserPrefab, laserPrefabBoom, GetSeedHolder()}, laserPosition,
                             std::move(targets), nullptr);
}

// ---- worms and the insect ---------------------------------------------------------------

engine::Sequence Garnet::WormSequence() {
  // Only the rings the bird has reached: 0 .. currentRow.
  return ring::WormSequence(
      *this,
      [this] {
        return std::pair<int32_t, int32_t>{0, RingEnd(currentRow)};
      },
      true);
}

engine::Sequence Garnet::InsectAppearSequence() { return ring::InsectArrival(*this, insectPrefab, radius); }
