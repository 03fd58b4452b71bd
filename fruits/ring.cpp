/*
 * Shared building blocks for fruits whose seeds lie in a closed row: laying seeds out, turning the
 * ring, and running the bomb, laser, insect and worm effects. Level::seeds is the common ground,
 * and its order is the order round the ring, so neighbours are found by index with wrap-around.
 * The plain functions act at once, while the sequences spread their work over frames and test
 * their handles again after waiting, because seeds and pieces can vanish meanwhile. Points are
 * booked on the level from a seed's present type and state, so booking has to come before the step
 * that changes that state.
 */
#include "fruits/ring.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "level/gameplay.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ring {

namespace {

constexpr float kPieceSpeed = 10;  // units per second, bombed pieces flying out
constexpr float kExplodeLength = 1;
constexpr int kLaserTargets = 5;
constexpr float kLaserLength = 1;
constexpr float kBurstLength = 0.5f;
constexpr float kInsectArrival = 0.33f;

}  // namespace

void SeedFromClock() {
  const engine::LocalTime now = engine::Clock::Current().Now();
  // The seed is the clock's second in thousandths, so 12.345 gives 12345; the minute and hour play
  // no part.
  engine::Random::InitState(static_cast<int32_t>(std::lround(now.second * 1000.0)));
}

// Compares objects, not contents. Callers must handle -1, which means the seed is not in the list.
int32_t IndexOf(const std::vector<engine::Ref<Seed>>& seeds, const Seed* seed) {
  for (size_t i = 0; i < seeds.size(); ++i) {
    if (seeds[i].get() == seed) return static_cast<int32_t>(i);
  }
  return -1;
}

bool Contains(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

Seed::SeedType ChangingSeedKind(Level::GameplayChangingSeedType type) {
  switch (type) {
    case Level::GCST_UFO:
      return Seed::SeedType::UFO;
    case Level::GCST_Freeze:
      return Seed::SeedType::Freeze;
    case Level::GCST_Fire:
      return Seed::SeedType::Fire;
    case Level::GCST_None:
      break;
  }
  return Seed::SeedType::Good;
}

// Adds one seed at the end of level.seeds, so the order of the calls becomes the order round the
// fruit. A bad seed is entered in badSeeds as well, and only a Good one raises goodSeedCounter. On
// null nothing has been added to the level and the copy is destroyed; the caller is expected to
// end its layout there.
Seed* AddSeed(Level& level, const std::string& prefab, engine::Transform& holder, Seed::SeedType kind,
              std::string_view what, int32_t index) {
  engine::GameObject* copy = engine::Instantiate(prefab, &holder);
  Seed* seed = copy ? copy->GetComponent<Seed>() : nullptr;
  if (!seed) {
    engine::Log::Error(std::string(what) + " level \"" + level.gameObject()->name() + "\": seed template \"" +
                       prefab + "\" is missing or carries no Seed; the layout stops at seed " +
                       std::to_string(index));
    if (copy) engine::Destroy(copy);
    return nullptr;
  }
  seed->InitType(kind);
  if (kind == Seed::SeedType::Bad) level.badSeeds.push_back(seed);
  if (kind == Seed::SeedType::Good) ++level.goodSeedCounter;
  level.seeds.push_back(seed);
  return seed;
}

bool IsWhole(const Seed& seed) {
  return seed.seedState == Seed::SeedState::Default || seed.seedState == Seed::SeedState::Hull;
}

// Not the opposite of IsWhole: a seed with its worm out is neither whole nor gone, so bombs and
// lasers can still hit it.
bool IsGone(const Seed& seed) {
  return seed.seedState == Seed::SeedState::Eaten || seed.seedState == Seed::SeedState::Respawn;
}

// Seeds lie edge to edge from angle 0, so each centre is the previous one plus half of both
// widths. Widths 30, 50 and 20 give centres 15, 55 and 90.
std::vector<float> CentreAngles(const std::vector<float>& widths) {
  std::vector<float> angles;
  angles.reserve(widths.size());
  for (size_t i = 0; i < widths.size(); ++i) {
    angles.push_back(i == 0 ? widths[0] / 2 : angles[i - 1] + widths[i - 1] / 2 + widths[i] / 2);
  }
  return angles;
}

// Theta runs clockwise from the top: at 90 the seed sits at (radius, 0) and is turned by -90, so
// its up axis points outward. ExplodeOutward relies on that axis when it is given no centre.
void PlaceOnRing(engine::Transform& seed, float theta, float radius, float scale) {
  seed.SetLocalPosition(
      {radius * std::sin(theta * engine::kDeg2Rad), radius * std::cos(theta * engine::kDeg2Rad), 0});
  seed.SetLocalRotation(-theta);
  seed.SetLocalScale({scale, scale, 1});
}

void PlaceSeed(engine::Transform& seed, float theta, float width, float radius) {
  PlaceOnRing(seed, theta, radius, SeedScale(radius, width));
}

engine::Transform* HenHolderFor(Level& level, engine::GameObject* henHolder, float radius,
                                engine::Vector3 bird) {
  if (!henHolder) return &level.transform();
  return &AimHolderAtBird(henHolder->transform(), radius, bird);
}

void Turn(Level& level, engine::GameObject* seedHolder, engine::GameObject* henHolder, float ringDegrees,
          float henDegrees, float insectRadius, float insectDegrees) {
  if (seedHolder) seedHolder->transform().Rotate(ringDegrees);
  // The holder's parent is turned, not the holder itself, so that the holder swings round the
  // centre instead of spinning on the spot.
  if (henHolder && henHolder->transform().parent()) henHolder->transform().parent()->Rotate(henDegrees);
  if (Insect* bug = level.insect.get())
    RunInsectRound(*bug, level.transform().position(), insectRadius, insectDegrees);
}

engine::Transform& AimHolderAtBird(engine::Transform& holder, float radius, engine::Vector3 bird) {
  holder.SetLocalPosition({0, -radius, 0});
  if (engine::Transform* pivot = holder.parent()) {
    const engine::Vector3 v = bird - pivot->position();
    // With the bird straight to the right, phi is 0 and the pivot gets -270, the same as 90, which
    // swings the holder from below the pivot to its right. With the bird straight below, phi is
    // -90 and the result is a full turn, leaving the holder at the bottom.
    const float phi = std::atan2(v.y, v.x) * engine::kRad2Deg;
    // The holder hangs at -90 degrees from its pivot; this turns it to face the bird.
    pivot->SetLocalRotation(phi - 270.0f);
  }
  return holder;
}

// Searches forward from `seed` and wraps past the end. The step stops short of n, so the seed
// itself is not returned; null means that it is not in the list or that no other good seed is in
// the Default state. A seed in its hull does not count here, unlike in IsWhole.
Seed* NextWholeGoodSeed(const std::vector<engine::Ref<Seed>>& seeds, const Seed* seed) {
  const auto n = static_cast<int32_t>(seeds.size());
  int32_t i = -1;
  for (int32_t k = 0; k < n; ++k) {
    if (seeds[static_cast<size_t>(k)].get() == seed) i = k;
  }
  if (i < 0) return nullptr;
  for (int32_t step = 1; step < n; ++step) {
    Seed* candidate = seeds[static_cast<size_t>((i + step) % n)].get();
    if (candidate && candidate->seedType == Seed::SeedType::Good &&
        candidate->seedState == Seed::SeedState::Default)
      return candidate;
  }
  return nullptr;
}

// The insect's own rotation is the only record of where it is on the circle, so whatever sets that
// rotation also moves the insect at the next call.
void RunInsectRound(Insect& insect, engine::Vector3 centre, float radius, float degrees) {
  engine::Transform& t = insect.transform();
  const float a = t.rotation() + degrees;
  t.SetPosition(centre + engine::Vector3{radius * std::cos(a * engine::kDeg2Rad),
                                         radius * std::sin(a * engine::kDeg2Rad), 0});
  t.SetRotation(a);
}

engine::Sequence InsectArrival(Level& level, std::string insectTemplate, float radius) {
  // x is 0 in scene coordinates whatever the fruit's x: the rim's top on the screen axis.
  return InsectArrival(level, std::move(insectTemplate), {0, level.transform().position().y + radius, 0}, 90);
}

engine::Sequence InsectArrival(Level& level, std::string insectTemplate, engine::Vector3 target,
                               float rotation) {
  const engine::Vector3 start = level.transform().position() + engine::Vector3{0, 3, 0};
  engine::GameObject* copy = engine::Instantiate(insectTemplate, nullptr);
  Insect* bug = copy ? copy->GetComponent<Insect>() : nullptr;
  if (!bug) {
    engine::Log::Error("level \"" + level.gameObject()->name() + "\": insect template \"" + insectTemplate +
                       "\" is missing or carries no Insect; the level goes on without it");
    if (copy) engine::Destroy(copy);
    co_return;
  }
  engine::Ref<Insect> arriving = bug;
  copy->transform().SetPosition(start);
  copy->transform().SetRotation(rotation);
  float timer = 0;
  while (timer < kInsectArrival) {
    co_await engine::NextFrame();
    if (!arriving) co_return;
    // Capping the timer makes the last step's fraction exactly 1, so the insect lands on the
    // target however long the frame was.
    timer = std::min(kInsectArrival, timer + engine::Time::deltaTime());
    arriving->transform().SetPosition(start + (target - start) * (timer / kInsectArrival));
  }
  co_await engine::NextFrame();
  // Handed over only after the flight: Turn moves level.insect every time it is called and would
  // otherwise pull against the steps above.
  level.insect = arriving;
}

// Lists the neighbours ahead first, then those behind, nearest first: bomb 1 of 10 with reach 2
// gives 2, 3, 0, 9. Empty slots, gone seeds and the bomb are left out. On a small ring both
// directions can meet the same seed, so it is checked against those already taken. An index
// outside the list gives an empty result.
std::vector<engine::Ref<Seed>> BombNeighbours(const std::vector<engine::Ref<Seed>>& seeds, int32_t bomb,
                                              int32_t reach) {
  const auto n = static_cast<int32_t>(seeds.size());
  std::vector<engine::Ref<Seed>> taken;
  if (bomb < 0 || bomb >= n) return taken;
  auto visit = [&](int32_t k) {
    Seed* s = seeds[static_cast<size_t>(k)].get();
    if (k == bomb || !s || IsGone(*s)) return;
    if (std::any_of(taken.begin(), taken.end(), [s](const engine::Ref<Seed>& t) { return t.get() == s; }))
      return;
    taken.push_back(s);
  };
  for (int32_t step = 1; step <= reach; ++step) visit((bomb + step) % n);
  // The remainder of a negative number is negative in C++, so n is added before the second one:
  // bomb 0, step 1 and n 10 give -1, then 9.
  for (int32_t step = 1; step <= reach; ++step) visit(((bomb - step) % n + n) % n);
  return taken;
}

// Unlike BombNeighbours, this books and explodes the neighbours at once. `whole` lets the fruit
// decide which states still count as an uneaten good seed. A bomb that is not in the list still
// explodes, but without touching anything else.
void BurstNeighbours(Level& level, Seed& bomb, int32_t reach, bool (*whole)(const Seed&)) {
  const int32_t i = IndexOf(level.seeds, &bomb);
  bomb.Explode();
  if (i < 0) return;
  const auto n = static_cast<int32_t>(level.seeds.size());
  std::vector<int32_t> visit;
  for (int32_t step = 1; step <= reach; ++step) visit.push_back((i + step) % n);
  for (int32_t step = 1; step <= reach; ++step) visit.push_back(((i - step) % n + n) % n);
  for (int32_t k : visit) {
    Seed* s = level.seeds[static_cast<size_t>(k)].get();
    if (!s) continue;
    // Booked before Explode, which may change the very state tested here, as PistachioSeed's does
    // by setting Eaten. That also keeps a nut reached from both sides of a small ring from
    // counting twice.
    if (s->seedType == Seed::SeedType::Good && whole(*s)) {
      level.GoodSeedEaten();
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      level.WormEaten(s->wormSize);
    }
    s->Explode();
  }
}

// Does not test whether a good or regrowing seed is still there, so the list must already be free
// of gone seeds, as the one from BombNeighbours is. A bad seed scores only while its worm is out.
void BookBombed(Level& level, const std::vector<engine::Ref<Seed>>& taken) {
  for (const engine::Ref<Seed>& s : taken) {
    if (!s) continue;
    if (s->seedType == Seed::SeedType::Good || s->seedType == Seed::SeedType::Respawn) {
      level.GoodSeedEaten();
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      level.WormEaten(s->wormSize);
    }
  }
}

engine::Sequence ExplodeOutward(std::vector<engine::Ref<Seed>> taken, std::function<void(Seed&)> afterTake,
                                const engine::Vector3* centre) {
  // The point itself is copied into the sequence, since the loop needs it frames later, when the
  // caller's variable may no longer exist.
  const std::optional<engine::Vector3> from = centre ? std::optional(*centre) : std::nullopt;
  std::vector<engine::Ref<engine::GameObject>> pieces;
  for (const engine::Ref<Seed>& s : taken) {
    if (!s) continue;
    if (engine::GameObject* piece = s->TakeSeed()) pieces.push_back(piece);
    // Runs for every seed still alive, even one that gave no piece.
    if (afterTake) afterTake(*s);
  }
  float elapsed = 0;
  while (elapsed < kExplodeLength) {
    co_await engine::NextFrame();
    const float dt = engine::Time::deltaTime();
    elapsed = std::min(kExplodeLength, elapsed + dt);
    for (const engine::Ref<engine::GameObject>& piece : pieces) {
      if (!piece) continue;
      engine::Transform& t = piece->transform();
      engine::Vector3 away;
      if (from) {
        away = t.position() - *from;
        const float length = away.Length();
        // A piece lying on the centre has no direction, and dividing by its length would fail, so
        // it goes straight up.
        away = length > 1e-4f ? away / length : engine::Vector3{0, 1, 0};
      } else {
        // Along the piece's own up axis, which points away from the fruit's centre.
        const float zeta = t.rotation() * engine::kDeg2Rad;
        away = {std::sin(-zeta), std::cos(-zeta), 0};
      }
      t.SetPosition(t.position() + away * (dt * kPieceSpeed));
    }
  }
  for (const engine::Ref<engine::GameObject>& piece : pieces) {
    if (piece) engine::Destroy(piece.get());
  }
}

// `speed` serves twice: at 8, a piece falls 8 units and turns 8 degrees clockwise per second.
// `eachFrame` sees each piece before that frame's move. The pieces are destroyed at the end, so
// the caller must not need them afterwards.
engine::Sequence DropPieces(std::vector<engine::Ref<engine::GameObject>> pieces, float length, float speed,
                            std::function<void(engine::GameObject&)> eachFrame) {
  float timer = 0;
  while (timer < length) {
    co_await engine::NextFrame();
    const float dt = engine::Time::deltaTime();
    timer = std::min(length, timer + dt);
    for (const engine::Ref<engine::GameObject>& piece : pieces) {
      if (!piece) continue;
      if (eachFrame) eachFrame(*piece);
      engine::Transform& t = piece->transform();
      t.SetPosition(t.position() + engine::Vector3{0, -speed * dt, 0});
      t.Rotate(-speed * dt);
    }
  }
  co_await engine::NextFrame();
  for (const engine::Ref<engine::GameObject>& piece : pieces) {
    if (piece) engine::Destroy(piece.get());
  }
}

// The number of targets and the choice of them follow different rules. Closed good and bad seeds,
// and regrowing ones if asked for, set the number, up to five; the draw is then made from all
// seeds that are not gone or spared, including specials and seeds with a worm out. Three closed
// seeds in a pool of seven thus give three targets, not necessarily those three.
std::vector<engine::Ref<Seed>> PickLaserTargets(const std::vector<engine::Ref<Seed>>& seeds, int32_t& worth,
                                                LaserAim aim) {
  int32_t closed = 0;
  std::vector<engine::Ref<Seed>> pool;
  for (const engine::Ref<Seed>& s : seeds) {
    if (!s) continue;
    const Seed::SeedType type = s->seedType;
    if ((type == Seed::SeedType::Good || type == Seed::SeedType::Bad ||
         (aim.regrowingCount && type == Seed::SeedType::Respawn)) &&
        IsWhole(*s))
      ++closed;
    const bool spared = aim.spareBombs && (type == Seed::SeedType::Bomb || type == Seed::SeedType::UFO);
    if (!spared && !IsGone(*s)) pool.push_back(s);
  }
  const auto m = static_cast<size_t>(std::min(kLaserTargets, closed));
  std::vector<engine::Ref<Seed>> targets;
  worth = 0;
  while (targets.size() < m && !pool.empty()) {
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
    // A bad seed is worth 3 and any other 1, so two bad seeds among five targets make 9.
    worth += pool[pick]->seedType == Seed::SeedType::Bad ? 3 : 1;
    targets.push_back(pool[pick]);
    // Taking the pick out of the pool keeps a seed from being drawn twice.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return targets;
}

engine::Sequence LaserSequence(Level& level, LaserLooks looks, engine::Vector3 from,
                               std::vector<engine::Ref<Seed>> targets, std::function<void(Seed&)> afterHit) {
  std::vector<engine::Ref<engine::GameObject>> beams;
  for (const engine::Ref<Seed>& target : targets) {
    const engine::Vector3 at = target->transform().position();
    const engine::Vector3 d = from - at;
    engine::GameObject* beam = engine::Instantiate(looks.beam, looks.holder);
    if (!beam) continue;
    // The beam is centred halfway between the two ends and scaled by a quarter of the distance: 8
    // units give a scale of 2, which fills the gap if the picture is 4 units long.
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
    if (IsWhole(*target) &&
        (target->seedType == Seed::SeedType::Good || target->seedType == Seed::SeedType::Respawn)) {
      level.GoodSeedEaten();
    } else if (target->seedType == Seed::SeedType::Bad && target->seedState == Seed::SeedState::Worm) {
      level.WormEaten(target->wormSize);
    }
  }
  // Asked once, after the whole volley is booked and before the targets are eaten below.
  if (level.SeedsLeft() <= 0) {
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Finish(false);
  }
  std::vector<engine::Ref<engine::GameObject>> bursts;
  for (const engine::Ref<Seed>& target : targets) {
    if (!target) continue;
    // Read again, because the seeds may have moved with the ring during the wait.
    const engine::Vector3 at = target->transform().position();
    // A target already eaten (the laser seed itself, or one the bird took) would only
    // replay its eating effects.
    if (target->seedState != Seed::SeedState::Eaten) target->WasEaten();
    if (engine::GameObject* burst = engine::Instantiate(looks.burst, looks.holder)) {
      burst->transform().SetPosition(at);
      burst->transform().SetRotation(0);
      bursts.push_back(burst);
    }
    if (afterHit) afterHit(*target);
  }
  for (const engine::Ref<engine::GameObject>& beam : beams) {
    if (beam) engine::Destroy(beam.get());
  }
  co_await engine::Wait(kBurstLength);
  for (const engine::Ref<engine::GameObject>& burst : bursts) {
    if (burst) engine::Destroy(burst.get());
  }
}

// Sends worms out one at a time until wormCounter is no longer positive or no closed bad seed is
// left within reach. The counter is only read here, so it has to be lowered elsewhere. `reach` is
// asked anew for each worm and gives a range without its last index; without it, all seeds are
// open to the draw.
engine::Sequence WormSequence(Level& level, std::function<std::pair<int32_t, int32_t>()> reach,
                              bool keepBadSeeds) {
  co_await engine::Wait(Level::wormStartInterval);
  std::vector<engine::Ref<Seed>> closedBad;  // drawn from; its room is kept from worm to worm
  closedBad.reserve(level.seeds.size());
  while (level.wormCounter > 0) {
    const auto [first, last] =
        reach ? reach() : std::pair<int32_t, int32_t>{0, static_cast<int32_t>(level.seeds.size())};
    closedBad.clear();
    // Both ends are clamped, so a reach of -2 to 5 on 20 seeds covers indices 0 to 4.
    const auto end = std::min(static_cast<size_t>(std::max(0, last)), level.seeds.size());
    for (size_t x = static_cast<size_t>(std::max(0, first)); x < end; ++x) {
      const engine::Ref<Seed>& s = level.seeds[x];
      if (s && s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Default)
        closedBad.push_back(s);
    }
    // The colour switch turns back exactly the seeds of badSeeds when it ends; while it
    // runs, its converted seeds are not Bad and must not drop out of the list.
    if (keepBadSeeds && !level.IsColorSwitchRunning()) level.badSeeds = closedBad;
    if (closedBad.empty()) co_return;
    engine::Ref<Seed> pick =
        closedBad[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(closedBad.size())))];
    if (!pick->IsOpened()) {
      // A named awaiter: GCC 12 destroys a capturing lambda made inside the co_await
      // expression twice, which drops the captured handle's count once too often. It reads
      // `pick` in this frame, which outlives the wait: a bare reference fits the condition's
      // own room, where a copied handle would be put on the heap.
      engine::WaitUntil opened([&pick] { return !pick || pick->IsOpened(); });
      co_await opened;
    }
    // The seed may have been eaten or destroyed while its shell was being waited for. Then no worm
    // comes out this time, and the next draw follows after the usual interval.
    if (pick && pick->seedState == Seed::SeedState::Default) pick->WormGetOut();
    co_await engine::Wait(Level::wormInterval);
  }
}

}  // namespace ring
