#include "fruits/pea.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/pea_seed.h"
#include "fruits/ring.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPlainWidth = 100;                // raw width of a bomb or the game-changing pea
constexpr float kWidthMin = 80, kWidthMax = 120;  // raw width of any other pea
constexpr int32_t kBombReach = 2;                 // peas a bomb takes on each side, across pods
constexpr float kHolderSampleStep = 0.1f;         // scene units between the bird's first-place samples
constexpr float kHolderTurn = 90;                 // the bird stands across the way
constexpr float kInsectTurn = -90;                // the insect faces the way it walks
constexpr float kWormTurn = 180;                  // worms and peas stand out from the pod

// A distance along a closed way of `length`, brought back into 0..length however far a
// long frame or a fast bird carried it, forwards or backwards.
float WrapOnWay(float distance, float length) {
  if (length <= 0) return 0;
  const float wrapped = std::fmod(distance, length);
  return wrapped < 0 ? wrapped + length : wrapped;
}

}  // namespace

// ---- building the pea -----------------------------------------------------------------

void Pea::Init() {
  mobileSeedsOnPods.clear();
  if (Hen* hen = Hen::Instance()) hen->correction = {};
  ring::SeedFromClock();

  std::erase_if(pods, [](const engine::Ref<engine::Spline>& pod) { return !pod || pod->points.size() < 2; });
  const int32_t n = seedsAmount;
  const auto podCount = static_cast<int32_t>(pods.size());
  if (n < 1 || podCount == 0 || !center) {
    engine::Log::Error("pea level \"" + gameObject()->name() + "\" has " + std::to_string(n) + " seeds, " +
                       std::to_string(podCount) + " usable pods" + (center ? "" : " and no centre") +
                       "; nothing is laid out");
    return;
  }
  layout_ =
      Corn::ChooseLayout({n, badSeedsAmount, bombsAmount, 0, 0, gameplayChangingSeedType != GCST_None, true});
  for (const engine::Ref<engine::Spline>& pod : pods) pod->Precompute();

  // Every pod carries the same number of peas; the remainder of seedsAmount is never made.
  const int32_t perPod = n / podCount;
  for (size_t p = 0; p < pods.size(); ++p) {
    if (!LayOutPod(p, perPod)) break;
  }
  BuildWay();

  if (insectPresent) insectSequence_.Start(*this, InsectAppearSequence());
  // The seeds drawn from are gathered in the same room each time.
  std::vector<PeaSeed*> room;
  room.reserve(seeds.size());
  StartWormSchedule([this, closedBad = std::move(room)]() mutable -> Seed* {
    closedBad.clear();
    for (const std::vector<engine::Ref<PeaSeed>>& pod : mobileSeedsOnPods) {
      for (const engine::Ref<PeaSeed>& s : pod) {
        if (s && s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Default)
          closedBad.push_back(s.get());
      }
    }
    if (closedBad.empty()) return nullptr;
    PeaSeed* pick =
        closedBad[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(closedBad.size())))];
    const engine::Spline& pod = *pods[static_cast<size_t>(pick->podNumber)];
    pick->SetWormDirection(pod.Angle(pick->positionInPea) + kWormTurn);
    return pick;
  });
  goodSeedsOnStart = goodSeedCounter;
}

bool Pea::LayOutPod(size_t p, int32_t perPod) {
  mobileSeedsOnPods.emplace_back();
  const engine::Spline& pod = *pods[p];
  const float length = pod.Length();
  const int32_t first = static_cast<int32_t>(p) * perPod;

  // Raw widths, then rescaled so that the peas fill the pod from end to end.
  std::vector<float> widths;
  float sum = 0;
  for (int32_t k = 0; k < perPod; ++k) {
    const int32_t g = first + k;
    const bool plain = ring::Contains(layout_.bomb, g) || g == layout_.special;
    widths.push_back(plain ? kPlainWidth : engine::Random::Range(kWidthMin, kWidthMax));
    sum += widths.back();
  }
  for (float& w : widths) w *= length / sum;

  // Side by side from the pod's start: the same running sum as the ring's centre angles.
  const std::vector<float> centres = ring::CentreAngles(widths);
  for (int32_t k = 0; k < perPod; ++k) {
    const auto kk = static_cast<size_t>(k);
    const int32_t g = first + k;
    Seed* seed = ring::AddSeed(*this, seedPrefab, center->transform(),
                               Corn::KindAt(layout_, g, gameplayChangingSeedType), "pea", g);
    auto* pea = dynamic_cast<PeaSeed*>(seed);
    if (!pea) {
      if (seed) {
        engine::Log::Error("pea level \"" + gameObject()->name() + "\": seed template \"" + seedPrefab +
                           "\" is not a pea; the pea stops at seed " + std::to_string(g));
      }
      return false;
    }
    pea->podNumber = static_cast<int32_t>(p);
    pea->positionInPea = centres[kk] / length;
    pea->predictedPositionInPea = pea->positionInPea;
    pea->movementDirection = 0;
    engine::Transform& t = pea->transform();
    t.SetPosition(pod.Point(pea->positionInPea));
    t.SetRotation(pod.Angle(pea->positionInPea) + kWormTurn);
    // A pea's diameter is its width.
    const float q = widths[kk] / (2 * kSeedRadius);
    t.SetLocalScale({q, q, 1});
    pea->predictedPosition = t.position();
    mobileSeedsOnPods.back().push_back(pea);
  }
  return true;
}

void Pea::BuildWay() {
  podStarts.assign(pods.size(), 0);
  podEnds.assign(pods.size(), 0);
  for (size_t p = 0; p < pods.size(); ++p) {
    if (p > 0) podStarts[p] = podEnds[p - 1] + (pods[p]->Point(0) - pods[p - 1]->Point(1)).Length();
    podEnds[p] = podStarts[p] + pods[p]->Length();
  }
  henWayLength = podEnds.back() + (pods.back()->Point(1) - pods.front()->Point(0)).Length();
}

// ---- the bird's way ---------------------------------------------------------------------

Pea::WayPlace Pea::WayAt(float d) const {
  if (pods.empty() || d < 0 || d > henWayLength) return {};
  size_t next = 0;
  float gapStart = 0, gapLength = 0;
  bool inGap = false;
  for (size_t p = 0; p < pods.size(); ++p) {
    if (d < podStarts[p]) {
      // Past pod p - 1 and short of pod p: the hop between them.
      next = p;
      gapStart = podEnds[p - 1];
      gapLength = podStarts[p] - gapStart;
      inGap = true;
      break;
    }
    if (d <= podEnds[p]) {
      const engine::Spline& pod = *pods[p];
      const float t = (d - podStarts[p]) / pod.Length();
      return {pod.Point(t), pod.Angle(t)};
    }
  }
  if (!inGap) {
    // The closing hop from the last pod back to the first.
    next = 0;
    gapStart = podEnds.back();
    gapLength = henWayLength - gapStart;
  }
  const engine::Spline& from = *pods[next == 0 ? pods.size() - 1 : next - 1];
  const engine::Spline& to = *pods[next];
  const float t = gapLength > 0 ? (d - gapStart) / gapLength : 0;
  // The bird waits at the pod's end for the first quarter of the hop, crosses in the middle
  // half at double pace and waits at the next pod's start for the last quarter.
  const float a = engine::math::Clamp01(2 * t - 0.5f);
  return {engine::Vector3::Lerp(from.Point(1), to.Point(0), a),
          engine::math::LerpAngle(from.Angle(1), to.Angle(0), t)};
}

engine::Vector3 Pea::GetPositionOnHenWay(float distance) { return WayAt(distance).point; }
float Pea::GetRotationOnHenWay(float distance) { return WayAt(distance).angle; }

engine::Transform* Pea::GetHenHolder(engine::Vector3 initialPosition) {
  if (!henHolder) return &transform();
  float best = std::numeric_limits<float>::max();
  currentHenholderPositionOnWay = 0;
  // Whole steps, so that the samples do not drift by the sum of rounding errors.
  for (int32_t i = 0;; ++i) {
    const float d = static_cast<float>(i) * kHolderSampleStep;
    if (d > henWayLength) break;
    // A later sample wins only when strictly nearer: the first of equals stays.
    if (const float distance = (GetPositionOnHenWay(d) - initialPosition).Length(); distance < best) {
      best = distance;
      currentHenholderPositionOnWay = d;
    }
  }
  PlaceHolder();
  return &henHolder->transform();
}

void Pea::PlaceHolder() {
  if (!henHolder) return;
  const WayPlace place = WayAt(currentHenholderPositionOnWay);
  henHolder->transform().SetPosition(place.point);
  henHolder->transform().SetRotation(place.angle + kHolderTurn);
}

engine::Transform* Pea::GetCenterOfTheWorld() { return center ? &center->transform() : &transform(); }
engine::Transform* Pea::GetSeedHolder() { return center ? &center->transform() : nullptr; }

// ---- each frame -----------------------------------------------------------------------------

void Pea::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || gameplay->IsPaused()) return;
  const float dt = engine::Time::deltaTime();
  RollSeeds(dt);

  currentHenholderPositionOnWay = WrapOnWay(currentHenholderPositionOnWay - dt * henSpeed, henWayLength);
  PlaceHolder();

  if (Insect* bug = insect.get()) {
    // The insect walks the way at the bird's pace the other way round.
    currentInsectPositionOnWay = WrapOnWay(currentInsectPositionOnWay + dt * henSpeed, henWayLength);
    const WayPlace place = WayAt(currentInsectPositionOnWay);
    bug->transform().SetPosition(place.point);
    bug->transform().SetRotation(place.angle + kInsectTurn);
  }

  if (center) center->transform().Rotate(speed * dt);
}

void Pea::RollSeeds(float dt) {
  for (std::vector<engine::Ref<PeaSeed>>& pod : mobileSeedsOnPods) {
    std::erase_if(pod,
                  [](const engine::Ref<PeaSeed>& s) { return !s || s->seedState == Seed::SeedState::Eaten; });
  }
  for (size_t p = 0; p < mobileSeedsOnPods.size(); ++p) {
    std::vector<engine::Ref<PeaSeed>>& row = mobileSeedsOnPods[p];
    if (row.empty()) continue;
    const engine::Spline& pod = *pods[p];
    const float length = pod.Length();
    const float step = dt * peaSpeed / length;
    // Nothing here moves the pod or the peas' holder: their world matrices are made once for the
    // row (the same arithmetic as Spline::Point and Transform::position/SetPosition each call).
    const engine::Affine podToWorld = pod.transform().LocalToWorld();
    const auto podPoint = [&](float t) { return podToWorld.Apply(pod.LocalPoint(t)); };
    const engine::Transform* holder = row.front()->transform().parent();
    const engine::Affine holderToWorld = holder ? holder->LocalToWorld() : engine::Affine{};
    const engine::Affine worldToHolder = holderToWorld.Inverse();
    const auto worldOf = [&](const engine::Transform& t) {
      if (t.parent() != holder) return t.position();
      return holder ? holderToWorld.Apply(t.localPosition()) : t.localPosition();
    };
    const auto place = [&](engine::Transform& t, engine::Vector3 world) {
      if (t.parent() != holder) {
        t.SetPosition(world);
      } else {
        t.SetLocalPosition(holder ? worldToHolder.Apply(world) : world);
      }
    };

    // Where each pea would go; bombs, the game-changing pea and peas with a worm out stay.
    for (const engine::Ref<PeaSeed>& ref : row) {
      PeaSeed& s = *ref;
      const bool still = s.seedType == Seed::SeedType::Bomb || s.seedType == Seed::SeedType::UFO ||
                         s.seedState == Seed::SeedState::Worm;
      s.predictedPositionInPea =
          still ? s.positionInPea : s.positionInPea + (s.movementDirection < 0 ? -step : step);
      s.predictedPosition = podPoint(s.predictedPositionInPea);
    }

    // In order along the pod: the previous pea has already moved this frame, the next not yet.
    for (size_t k = 0; k < row.size(); ++k) {
      PeaSeed& s = *row[k];
      engine::Transform& t = s.transform();
      const float sigma = t.localScale().x;
      const float end = kSeedRadius * sigma / length;  // fraction from an end to the pea's centre
      auto touches = [&](const PeaSeed& other) {
        return (s.predictedPosition - worldOf(other.transform())).Length() <
               kSeedRadius * (sigma + other.transform().localScale().x);
      };
      if (s.predictedPositionInPea < end) {
        s.movementDirection = 1;
        s.positionInPea = end;
        place(t, podPoint(end));
      } else if (s.predictedPositionInPea > 1 - end) {
        s.movementDirection = -1;
        s.positionInPea = 1 - end;
        place(t, podPoint(1 - end));
      } else if (k > 0 && s.movementDirection < 0 && touches(*row[k - 1])) {
        ++s.movementDirection;
      } else if (s.movementDirection >= 0 && k + 1 < row.size() && touches(*row[k + 1])) {
        --s.movementDirection;
      } else {
        s.positionInPea = s.predictedPositionInPea;
        const engine::Vector3 from = worldOf(t);
        // Rolling: the pea turns by the distance over its circumference, clockwise when it
        // goes right.
        const float turn =
            (s.predictedPosition - from).Length() * 360.0f / (2 * engine::kPi * kSeedRadius * sigma);
        t.Rotate(s.predictedPosition.x < from.x ? turn : -turn);
        place(t, s.predictedPosition);
      }
    }
  }
}

// ---- bombs and the insect -------------------------------------------------------------------

void Pea::BombExplode(Seed* bomb) {
  const int32_t i = ring::IndexOf(seeds, bomb);
  if (i < 0) return;
  // `seeds` runs pod after pod, so the reach carries over onto the next or previous pod.
  std::vector<engine::Ref<Seed>> neighbours = ring::BombNeighbours(seeds, i, kBombReach);
  ring::BookBombed(*this, neighbours);
  StartSequence(ring::ExplodeOutward(std::move(neighbours), nullptr));
}

engine::Sequence Pea::InsectAppearSequence() {
  currentInsectPositionOnWay = henWayLength * 0.5f;
  const WayPlace place = WayAt(currentInsectPositionOnWay);
  co_await ring::InsectArrival(*this, insectPrefab, place.point, place.angle + kInsectTurn);
}
