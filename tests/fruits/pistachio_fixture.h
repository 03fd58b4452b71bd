#pragma once
// Builds pistachio levels from a record on the fruits' bare engine; the layout is fixed by
// the clock's second.
#include "tests/fruits/fruit_fixture.h"

#include "content/scenes/scene1_corn.h"
#include "content/scenes/scene1_pistachio.h"
#include "fruits/pistachio.h"
#include "fruits/pistachio_seed.h"

#include <vector>

class PistachioTest : public FruitTest {
 protected:
  // A ring of `seeds` good nuts turning at `speed` degrees per second (one turn 10 s at 36).
  static content::LevelRecord Ring(int seeds, float speed = 36) {
    content::LevelRecord r;
    r.fruitType = Level::FruitType::Pistachio;
    r.seedsAmount = seeds;
    r.radius = 1.6f;
    r.speed = speed;
    r.tutorialType = TT_GoodAndBad;  // no worms unless a test asks for them
    return r;
  }

  Pistachio& Build(const content::LevelRecord& record, int second = 0) {
    return BuildFruit<Pistachio>(BuildPistachioLevel, record, second);
  }

  static PistachioSeed& Nut(Level& fruit, size_t i) {
    return *dynamic_cast<PistachioSeed*>(fruit.seeds.at(i).get());
  }
};
