#pragma once
// The locked ring: a corn of equal-width seeds inside a hull with a time bomb. Every peck
// must press one of the detonators round the hull's rim; the last one blows the hull away
// and the bird drops onto the ring, which then plays as a corn.

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "fruits/corn.h"

#include <cstdint>
#include <string>
#include <vector>

class Durian : public Corn {
 public:
  static constexpr int32_t kMaxDetonators = 24;   // the positions of the rim, 15 degrees apart
  static constexpr float kDetonatorReach = 7.5f;  // degrees either side of a button that press it

  // ---- set on the level's template
  engine::Ref<engine::SkeletonAnimation> bomb;       // the time bomb: progress in quarters
  engine::Ref<engine::SkeletonAnimation> counter;    // the dial, held still at the share pressed
  engine::Ref<engine::SkeletonAnimation> explosion;  // the blast
  engine::Ref<engine::AudioSource> explosionBoom;
  int32_t detonatorsOnStart = 0;  // at most kMaxDetonators
  // Template of one button: its root sits at the fruit's centre and the button lies along
  // the root's +x axis on the rim, so turning the root places it round the hull.
  std::string detonatorReference;
  engine::Ref<engine::GameObject> detonatorHolder;  // parent of the buttons; turns with the ring
  std::string detonatorClicked;                     // sprite of a pressed button
  engine::Ref<engine::AudioSource> detonatorClick;
  engine::Ref<engine::AudioSource> timerSound;  // ticking loop, on while the hull is up and pressed
  engine::Ref<engine::GameObject> hull;
  engine::Ref<engine::GameObject> backHull;

  // ---- state
  engine::TrackEntry counterTrack;  // the dial's "timer_ide" entry
  bool hullPresent = false;
  std::vector<engine::Ref<engine::GameObject>> detonators;  // buttons not yet pressed

  // ---- overrides, in the ring's hook order, then Level's
  void SpecialFruitSetup() override;
  void SpecialSeedSetup(Seed* seed, int32_t n) override;
  float GetSizeRandomizationRange() override { return 0; }
  bool HullPresent() override { return hullPresent; }
  bool HullPecked(engine::Vector3 point) override;
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  FruitType GetFruitType() override { return FruitType::Durian; }

  // Shows the share of buttons pressed on the dial, bomb and ticking; blows the hull when
  // every button is pressed. Nothing once the hull is gone.
  void UpdateBomb();

  // The index in `detonators` of the first button within `reach` degrees (seen from the
  // ring's centre) of `point`, or -1. A peck presses it at the full reach of 7.5 degrees;
  // a player that wants to be sure asks with less.
  int32_t DetonatorAt(engine::Vector3 point, float reach = kDetonatorReach) const;

  // Shows the ring's seeds, hidden while the hull was whole.
  void UnveilRing();

  // The bomb's idle animation for a share `pressed` in [0, 1) of buttons pressed.
  static std::string_view BombIdleFor(float pressed);
  // Shortest angular distance between two angles, degrees, in [0, 180].
  static float AngleGap(float a, float b);
};
