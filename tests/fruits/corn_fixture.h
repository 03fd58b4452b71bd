#pragma once
// Builds corn levels from a record on the fruits' bare engine; the layout is fixed by the
// clock's second.
#include "tests/fruits/fruit_fixture.h"

#include "content/scenes/scene1_corn.h"
#include "fruits/corn.h"

#include <vector>

class CornTest : public FruitTest {
 protected:
  // A plain ring of `seeds` good seeds that does not turn.
  static content::LevelRecord Ring(int seeds) {
    content::LevelRecord r;
    r.seedsAmount = seeds;
    r.radius = 1.5f;
    return r;
  }

  // The corn of `record`, laid out with the wall clock at second `second` of a minute.
  Corn& Build(const content::LevelRecord& record, int second = 0) {
    return BuildFruit<Corn>(BuildCornLevel, record, second);
  }

  // A still ring of `seeds` good seeds whose seed 0 is of kind `first`.
  Corn& RingStartingWith(int seeds, Seed::SeedType first) {
    Corn& corn = Build(Ring(seeds));
    std::vector<Seed::SeedType> types(static_cast<size_t>(seeds), Seed::SeedType::Good);
    types[0] = first;
    Arrange(corn, types);
    return corn;
  }
};
