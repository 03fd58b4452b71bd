#pragma once
// Builds garnet levels from a record on the fruits' bare engine; the layout is fixed by the
// clock's second.
#include "tests/fruits/fruit_fixture.h"

#include "content/scenes/scene1_garnet.h"
#include "fruits/garnet.h"

#include <utility>
#include <vector>

class GarnetTest : public FruitTest {
 protected:
  // Plain rings of good seeds with these counts, outermost first, that do not turn.
  static content::LevelRecord Rings(std::vector<int32_t> counts) {
    content::LevelRecord r = Layers(Level::FruitType::Garnet, std::move(counts));
    r.radius = 2;
    r.radiusShift = 0.5f;
    return r;
  }

  // The garnet of `record`, laid out with the wall clock at second `second` of a minute.
  Garnet& Build(const content::LevelRecord& record, int second = 0) {
    return BuildFruit<Garnet>(BuildGarnetLevel, record, second);
  }

  // Gives the seeds these types (all whole) and recounts every ring, as if laid out so.
  static void Arrange(Garnet& g, const std::vector<Seed::SeedType>& types) {
    g.goodSeedsOnRadiuses.assign(g.seedsOnRadiuses.size(), 0);
    FruitTest::Arrange(g, types, false, [&g](size_t i) {
      ++g.goodSeedsOnRadiuses[static_cast<size_t>(g.RingOf(static_cast<int32_t>(i)))];
    });
  }

  // A fruit with these rings whose seeds are good except the given kinds at the given indices.
  Garnet& BuildArranged(std::vector<int32_t> counts, std::vector<std::pair<int, Seed::SeedType>> kinds) {
    Garnet& g = Build(Rings(counts));
    std::vector<Seed::SeedType> types(g.seeds.size(), Seed::SeedType::Good);
    for (auto [i, kind] : kinds) types.at(static_cast<size_t>(i)) = kind;
    Arrange(g, types);
    return g;
  }
};
