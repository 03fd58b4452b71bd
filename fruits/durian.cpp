/*
 * Puts a ring of buttons on a closed hull and turns each peck into progress towards blowing it up.
 * Setup places the buttons at random free positions and veils the seeds. A peck is matched to a
 * button by its direction from the ring's centre, and a pressed button leaves `detonators`. The
 * length of that list against `detonatorsOnStart` is the progress that UpdateBomb shows. When the
 * list is empty, UpdateBomb removes the hull, unveils the seeds and moves the bird's holder to the
 * ring.
 */
#include "fruits/durian.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/renderers.h"
#include "fruits/durian_seed.h"
#include "level/camera_behavior.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDetonatorStep = 15;  // degrees between the rim's button positions
// Positions lie 15 degrees apart, so a gap this small can only mean the same position; the slack
// absorbs float rounding.
constexpr float kSamePosition = 1;    // degrees: a drawn position already taken
constexpr float kTickPitchPerShare = 0.25f;

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

// Each quarter includes its lower bound: exactly 0.25 already gives "bomb_idle2".
std::string_view Durian::BombIdleFor(float pressed) {
  if (pressed < 0.25f) return "bomb_idle1";
  if (pressed < 0.5f) return "bomb_idle2";
  if (pressed < 0.75f) return "bomb_idle3";
  return "bomb_idle4";
}

// Wraps across the 0/360 seam: 350 and 10 differ by 340, which comes back as 20.
float Durian::AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

void Durian::SpecialFruitSetup() {
  // Must precede UpdateBomb, which returns at once without a hull.
  hullPresent = true;
  if (counter) {
    counter->gameObject()->SetActive(true);
    counter->ResetSkeleton();
    counterTrack = counter->SetAnimation(0, "timer_ide", true);
  }
  if (bomb) bomb->ResetSkeleton();

  if (detonatorsOnStart > kMaxDetonators) {
    // More buttons than rim positions: the draw below could never finish.
    engine::Log::Warning("durian level \"" + gameObject()->name() + "\" asks for " +
                         std::to_string(detonatorsOnStart) + " detonators; the rim holds " +
                         std::to_string(kMaxDetonators));
    detonatorsOnStart = kMaxDetonators;
  }
  engine::Transform* holder = detonatorHolder ? &detonatorHolder->transform() : nullptr;
  if (detonatorsOnStart > 0 && !holder) {
    engine::Log::Error("durian level \"" + gameObject()->name() +
                       "\" has no detonator holder; the hull goes at the first peck");
    detonatorsOnStart = 0;
  }
  // Redraws until the position is free; the cap above guarantees that enough distinct positions
  // exist.
  while (static_cast<int32_t>(detonators.size()) < detonatorsOnStart) {
    const int k = engine::Random::Range(0, kMaxDetonators);
    const float angle = static_cast<float>(k) * kDetonatorStep;
    const bool taken = std::any_of(detonators.begin(), detonators.end(), [&](const auto& d) {
      return d && AngleGap(d->transform().localRotation(), angle) <= kSamePosition;
    });
    if (taken) continue;
    engine::GameObject* copy = engine::Instantiate(detonatorReference, holder);
    if (!copy) {
      engine::Log::Error("durian level \"" + gameObject()->name() + "\": detonator template \"" +
                         detonatorReference + "\" is missing; the hull keeps " +
                         std::to_string(detonators.size()) + " detonators");
      // Lowered to the number really made, or the share pressed would start above 0.
      detonatorsOnStart = static_cast<int32_t>(detonators.size());
      break;
    }
    copy->SetActive(true);
    copy->transform().Rotate(angle);
    detonators.push_back(copy);
  }
  UpdateBomb();
}

void Durian::SpecialSeedSetup(Seed* seed, int32_t n) {
  const float theta = angles[static_cast<size_t>(n)];
  engine::Transform& t = seed->transform();
  // Angles run clockwise from up, hence sine for x and cosine for y: 90 degrees lands at (radius,
  // 0). The rotation is negated to turn the seed the same way.
  t.SetLocalPosition(
      {radius * std::sin(theta * engine::kDeg2Rad), radius * std::cos(theta * engine::kDeg2Rad), 0});
  t.SetLocalRotation(-theta);
  if (auto* shaped = dynamic_cast<DurianSeed*>(seed)) {
    shaped->InitForm(seedsAmount, radius, -1);
    shaped->SetVeiled(hullPresent);
  }
}

void Durian::UnveilRing() {
  for (const engine::Ref<Seed>& seed : seeds) {
    if (auto* shaped = dynamic_cast<DurianSeed*>(seed.get())) shaped->SetVeiled(false);
  }
}

void Durian::UpdateBomb() {
  if (!hullPresent) return;
  // With 4 buttons at the start and 3 left this is 0.25. A start count of 0 counts as fully
  // pressed and avoids dividing by zero.
  const float pressed = detonatorsOnStart > 0 ? 1 - static_cast<float>(detonators.size()) /
                                                        static_cast<float>(detonatorsOnStart)
                                              : 1.0f;
  if (counterTrack) {
    counterTrack.SetTrackTime(pressed);
    // Time scale 0 freezes the dial, so its track time moves only when this method sets it.
    counterTrack.SetTimeScale(0);
  }
  if (pressed < 1) {
    if (bomb) bomb->SetAnimation(0, BombIdleFor(pressed), true);
  } else {
    if (henHolder) henHolder->transform().SetLocalPosition({0, -radius, 0});
    // Makes later calls return at the top, so the blast runs once, and makes `ticking` false
    // below, which silences the loop.
    hullPresent = false;
    UnveilRing();
    Show(hull.get(), false);
    Show(detonatorHolder.get(), false);
    if (counter) counter->gameObject()->SetActive(false);
    if (bomb) bomb->gameObject()->SetActive(false);
    Show(backHull.get(), true);
    if (explosion) {
      explosion->gameObject()->SetActive(true);
      explosion->SetAnimation(0, "explode", false);
    }
    if (explosionBoom) explosionBoom->Play();
    if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Shake();
  }
  if (timerSound) {
    const bool ticking = hullPresent && pressed > 0;
    if (ticking) {
      // The loop starts when the ticking comes on and then only changes pitch.
      if (!timerSound->gameObject()->activeSelf()) {
        timerSound->gameObject()->SetActive(true);
        timerSound->Play();
      }
      timerSound->SetPitch(1 + kTickPitchPerShare * pressed);
    } else {
      timerSound->Stop();
      timerSound->gameObject()->SetActive(false);
    }
  }
}

int32_t Durian::DetonatorAt(engine::Vector3 point, float reach) const {
  const engine::Vector3 centre = seedHolder ? seedHolder->transform().position() : transform().position();
  const engine::Vector3 d = point - centre;
  const float beta = std::atan2(d.y, d.x) * engine::kRad2Deg;
  for (size_t i = 0; i < detonators.size(); ++i) {
    // World rotation, because the buttons turn with their holder. Only direction counts, not
    // distance from the centre. Where the reaches of two buttons meet, the lower index wins.
    if (detonators[i] && AngleGap(detonators[i]->transform().rotation(), beta) <= reach)
      return static_cast<int32_t>(i);
  }
  return -1;
}

bool Durian::HullPecked(engine::Vector3 point) {
  if (!hullPresent) return false;
  const int32_t i = DetonatorAt(point);
  // True only for a peck that misses every button; a press returns false, even the one that blows
  // the hull.
  if (i < 0) return true;  // the bare hull
  const auto it = detonators.begin() + i;
  if (detonatorClick) detonatorClick->Play();
  if (auto* picture = (*it)->GetComponentInChildren<engine::SpriteRenderer>(true))
    picture->sprite = detonatorClicked;
  // Comes after the sprite change, since erasing invalidates `it`, and before UpdateBomb, which
  // counts what is left.
  detonators.erase(it);
  UpdateBomb();
  return false;
}

engine::Transform* Durian::GetHenHolder(engine::Vector3 /*initialPosition*/) {
  return henHolder ? &henHolder->transform() : &transform();
}
