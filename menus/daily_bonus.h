#pragma once
// The daily-prize panel of the level scene: waits for the server clock, counts down to the
// next prize, lets the player's bird eat the bundle of worms one tap at a time, and pays the
// prize when "GET" is pressed and the online manager accepts the claim.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/particle_system.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>

class DailyBonus : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::SkeletonAnimation> bird;       // the player's bird, eating the worms
  engine::Ref<engine::SkeletonAnimation> wormBound;  // the bundle of worms
  engine::Ref<engine::GameObject> connection;        // shown while the server time is unknown
  engine::Ref<engine::GameObject> timeLeft;          // the countdown holder
  engine::Ref<engine::ui::Text> timeLeftText;
  engine::Ref<engine::GameObject> getButton;
  engine::Ref<engine::GameObject> playEveryDay;
  engine::Ref<engine::GameObject> prize;  // the eaten-worms counter's holder
  engine::Ref<engine::ui::Text> prizeText;
  engine::Ref<engine::GameObject> tapToEat;
  engine::Ref<engine::AudioSource> click, chvak, fireworks;
  engine::Ref<engine::ParticleSystem> pshik, konfeti;

  // ---- bound to the buttons
  void GetClicked();
  void CloseDailyBonus();

  // hours:minutes:seconds, each at least two digits ("24:00:00", "00:00:59").
  static std::string FormatCountdown(int32_t seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Sequence Scenario();
  // Waits until the rig's entry on track 0 has played out (or was replaced).
  engine::Sequence PlayOnce(engine::SkeletonAnimation& rig, const char* animation);
  void EatOne(int32_t eaten);

  bool getClicked = false;
  engine::SequenceSlot scenario_;
};
