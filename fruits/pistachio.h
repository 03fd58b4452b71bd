#pragma once
// The ring of nuts in opening and closing shells: a corn whose seeds may only be pecked
// while open, whose bombs blow their neighbours up on the spot and whose specials are not
// flanked by bad seeds. The ring's spin also sets the shells' rhythm.

#include "engine/core/sequence.h"
#include "fruits/corn.h"

class Pistachio : public Corn {
 public:
  // A shell rests between these fractions of one turn of the ring.
  static constexpr float kShortestRest = 0.2f;
  static constexpr float kLongestRest = 0.5f;

  void SpecialSeedSetup(Seed* seed, int32_t n) override;
  FruitType GetFruitType() override { return FruitType::Pistachio; }
  void BombExplode(Seed* bomb) override;
  engine::Sequence CleanSequence() override;

  // Starts the open-close sequence of `seed` on `level`, its rests fractions of one turn of
  // the level at its speed. `first`: the level's first seed, which reports a level that does
  // not turn forwards or a seed that is not a nut.
  static void StartShells(Level& level, Seed* seed, bool first);
  // The clearing after a win: the worms stop, every seed gives its nut and the nuts and the
  // insect fly off from the centre for 1 s.
  static engine::Sequence FlyNutsOff(Level& level);

  // Seconds of one turn of the ring at `speed` degrees per second.
  static float TurnSeconds(float speed);
  // Uniform scale of a nut of angular width `width` on a ring of `radius`.
  static float NutScale(float radius, float width) { return radius * width * 5.5f / 360.0f; }
};
