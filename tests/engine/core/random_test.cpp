/*
 * Checks the seeded random generator and the replaceable clock. The generator is reached through
 * static calls that share one state, so each random test seeds it before drawing. The clock test
 * sets a fixed local time, installs that clock through a scope object and reads it back through
 * Clock::Current().
 */
#include "engine/core/random.h"

#include "engine/core/clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, IntegerRangeNeverYieldsTheUpperBound) {
  Random::InitState(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawLow |= v == 3;
    sawHigh |= v == 6;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_GE(Random::Range(-10, -9), -10);
}

TEST(Random, RealRangeStaysInsideBothEnds) {
  Random::InitState(7);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(1000);
  const int a = Random::Range(0, 1000000);
  const float b = Random::value();
  Random::InitState(1000);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::value(), b);
  // The state is taken after two draws, so restoring it must resume mid-sequence, not at the seed.
  const auto state = Random::GetState();
  const int next = Random::Range(0, 1000000);
  Random::SetState(state);
  EXPECT_EQ(Random::Range(0, 1000000), next);
}

TEST(Clock, FixedClockIsInjectableAndCivil) {
  FixedClock fixed;
  LocalTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 23;
  t.hour = 21;
  t.minute = 59;
  t.second = 58;
  fixed.SetLocal(t);
  ScopedClock scope(fixed);
  LocalTime now = Clock::Current().Now();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.day, 23);
  // The test never sets the weekday; it has to follow from the date.
  EXPECT_EQ(now.weekday, 3);  // a Wednesday
  // 21:59:58 plus 2.5 s carries through seconds and minutes into the hour: 22:00:00.500.
  fixed.Advance(2.5);
  now = Clock::Current().Now();
  EXPECT_EQ(now.hour, 22);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 0);
  EXPECT_EQ(now.millisecond, 500);
}

}  // namespace
}  // namespace engine
