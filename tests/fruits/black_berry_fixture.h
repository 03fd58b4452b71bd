#pragma once
// Builds blackberry levels from a record on the fruits' bare engine: frames are 0.125 s, so
// the running time that seeds the layout is 0.125 s per step taken before.
#include "tests/fruits/fruit_fixture.h"

#include "content/scenes/scene1_blackberry.h"
#include "fruits/black_berry.h"

#include <vector>

class BlackBerryTest : public FruitTest {
 protected:
  // A ring of `seeds` drupelets and nothing else. Ring and bird turn against each other at
  // 90 degrees a second in all, so with one turn to regrow a drupelet is back after 4 s.
  static content::LevelRecord Ring(int seeds) {
    content::LevelRecord r;
    r.fruitType = Level::FruitType::Blackberry;
    r.seedsAmount = seeds;
    r.radius = 1.5f;
    r.speed = 30;
    r.henSpeed = -60;
    r.turnsToRespawn = 1;
    return r;
  }
  static constexpr int kRegrowFrames = 32;  // 4 s

  // The blackberry of `record`, laid out now; the wall clock is set to `second` to show it
  // plays no part.
  BlackBerry& Build(const content::LevelRecord& record, int second = 0) {
    return BuildFruit<BlackBerry>(BuildBlackBerryLevel, record, second);
  }

  // Gives the seeds these types (all whole) and recounts, as if the ring had been laid out so.
  static void Arrange(BlackBerry& berry, const std::vector<Seed::SeedType>& types) {
    FruitTest::Arrange(berry, types, /*regrowingCount=*/true);
  }

  // As the level run does when the bird pecks a drupelet.
  static void BirdEats(BlackBerry& berry, size_t i) {
    berry.seeds.at(i)->WasEaten();
    berry.GoodSeedEaten();
  }

  void Discard(BlackBerry& berry) {
    engine::Destroy(berry.gameObject());
    engine_.Step();
  }
};
