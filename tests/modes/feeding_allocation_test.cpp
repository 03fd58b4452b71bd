// A feeding game's steady frames allocate nothing, whatever the cannon's fire rate: the grains
// are kept and fired again, and every kind is kept as large as the field's busiest moment. This
// executable counts every allocation of its process (tests/support/allocation_counter.cpp).

#include "feeding_fixture.h"
#include "tests/support/allocation_counter.h"

#include "modes/feeding_bullet.h"

namespace {

class FeedingAllocations : public FeedingTest, public ::testing::WithParamInterface<int> {};

// Plain grains and worms come at random, so how many of one kind fly at once keeps changing
// long after the stream has its steady size: a pool that grew a kind only when it ran short
// made a grain now and then for as long as the game went on.
TEST_P(FeedingAllocations, AStreamOfMixedGrainsAllocatesNothingOnceWarm) {
  const int everyNthFrame = GetParam();
  Feeding& f = Enter({{150, {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f}}}, Grains::Mixed);
  WaitUntilPlaying(f);
  // Nothing ends the game or the level: the grains fly until they are far off and let go.
  engine::Destroy(engine_.FindByName("Border"));
  for (const auto& chick : f.GetChicks()) engine::Destroy(chick->GetComponent<engine::PhysicsBody2D>());
  int worms = 0, plain = 0;
  const auto fireFor = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (i % everyNthFrame == 0) {
        f.Shoot();
        (f.GetWaitingBullet()->GetComponent<FeedingBullet>()->IsWorm() ? worms : plain) += 1;
      }
      engine_.Step();
    }
  };
  fireFor(20);
  worms = plain = 0;
  const uint64_t before = test_support::AllocationCount();
  fireFor(60);
  EXPECT_EQ(test_support::AllocationCount() - before, 0u);
  EXPECT_FALSE(f.IsFailed());
  EXPECT_GT(worms, plain / 8) << "both kinds were fired";
  EXPECT_GT(plain, worms);
  EXPECT_GT(f.GetBullets().size(), 3u) << "grains in flight";
}

INSTANTIATE_TEST_SUITE_P(FireRates, FeedingAllocations, ::testing::Values(1, 3, 16),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "OneGrainEvery" + std::to_string(p.param) + "Frames";
                         });

}  // namespace
