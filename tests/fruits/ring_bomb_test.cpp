// What a bomb takes on a ring or a row of pods: two seeds after it and two before, each
// seed once however short the list, never the bomb itself, never a seed already gone.

#include "engine/core/engine.h"
#include "fruits/ring.h"
#include "level/seed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RingBomb, NeighboursAreDistinctLiveSeedsAroundTheBomb) {
  struct Case {
    int n, bomb;
    std::vector<int> gone;
    std::vector<int> want;  // in the order they are taken
  };
  const Case cases[] = {
      {8, 3, {}, {4, 5, 2, 1}}, {8, 0, {}, {1, 2, 7, 6}},  // wraps below the first
      {8, 7, {}, {0, 1, 6, 5}},                            // wraps past the last
      {8, 3, {4, 1}, {5, 2}},                              // eaten or growing back: left out, not replaced
      {5, 0, {}, {1, 2, 4, 3}}, {4, 0, {}, {1, 2, 3}},     // two steps back meet two steps on
      {3, 1, {}, {2, 0}},       {2, 0, {}, {1}},           // the walk passes over the bomb itself
      {1, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " seeds, bomb at " + std::to_string(c.bomb));
    engine::Engine engine;
    std::vector<engine::Ref<Seed>> seeds;
    for (int i = 0; i < c.n; ++i) seeds.push_back(engine::GameObject::Create("seed")->AddComponent<Seed>());
    for (size_t k = 0; k < c.gone.size(); ++k) {
      seeds[static_cast<size_t>(c.gone[k])]->seedState =
          k % 2 ? Seed::SeedState::Respawn : Seed::SeedState::Eaten;
    }
    const std::vector<engine::Ref<Seed>> taken = ring::BombNeighbours(seeds, c.bomb, 2);
    std::vector<int> got;
    for (const engine::Ref<Seed>& s : taken) {
      for (int i = 0; i < c.n; ++i) {
        if (seeds[static_cast<size_t>(i)].get() == s.get()) got.push_back(i);
      }
    }
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
