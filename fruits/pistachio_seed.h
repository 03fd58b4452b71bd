#pragma once
// A nut in a shell that keeps opening and closing: the bird may only take it while the
// shell is open. The pistachio's seed, and the base of the hazelnut's.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "level/seed.h"

#include <string>
#include <string_view>

class PistachioSeed : public Seed {
 public:
  // Shell movements last this long when the rig is missing or does not know them, seconds.
  static constexpr float kFallbackMovement = 0.3f;
  // Rest of a bad shell between movements, seconds: just under a worm's time out of it, so
  // a shell whose worm is out reaches the end of its rest with the worm still showing.
  static constexpr float kBadRest = 4.66f;

  engine::Ref<engine::SkeletonAnimation> body;  // the nut in its shell; its skin shows the kind
  engine::Ref<engine::AudioSource> pistachioOpenSound;
  bool isOpened = false;

  bool IsOpened() override { return isOpened; }
  void UpdateVisual() override;
  void Explode() override;
  // The nut's own object (not a copy), so the clearing carries the real nut away.
  engine::GameObject* TakeSeed() override;
  float GetRadius() override { return 0.5f; }

  void StopWorm();
  // Opens and closes the shell until the seed leaves the whole state; rests between
  // movements are drawn in [smallestPeriod, largestPeriod] seconds (a bad shell always
  // rests kBadRest). `isOpened` changes only once a movement has finished.
  engine::Sequence OpenCloseSequence(bool openedOnStart, float smallestPeriod, float largestPeriod);

  // The body's skin for a seed of this kind.
  static std::string SkinFor(SeedType type);

 private:
  bool Exploding() const;
  // Plays a one-shot movement on track 0 and gives its length in seconds.
  float PlayMovement(std::string_view name);
};
