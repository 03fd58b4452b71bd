/*
 * Checks a fixed-size queue for order and for its full and empty edges on one thread, then with a
 * producer and a consumer running at once.
 */
#include "engine/audio/spsc_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace engine {
namespace {

TEST(SpscQueue, DeliversInOrderAndRefusesWhenFull) {
  SpscQueue<int, 8> queue;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(queue.Push(i));
  EXPECT_FALSE(queue.Push(99));
  EXPECT_EQ(queue.Size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(queue.Pop(), i);
  EXPECT_FALSE(queue.Pop().has_value());

  // Keep the ring wrapping many times with a changing fill level.
  int next = 0, expected = 0;
  // Rounds push 1 to 7 items and then drain them, 197 in all through 8 slots.
  for (int round = 0; round < 50; ++round) {
    for (int k = 0; k < round % 7 + 1; ++k) ASSERT_TRUE(queue.Push(next++));
    while (const auto v = queue.Pop()) ASSERT_EQ(*v, expected++);
  }
  EXPECT_EQ(expected, next);
}

TEST(SpscQueue, TwoThreadsSeeEveryItemOnceInOrder) {
  constexpr uint32_t kCount = 200000;
  SpscQueue<uint32_t, 64> queue;
  std::thread producer([&] {
    // The count moves on only after a successful push, so a full queue means another try and not a
    // lost item.
    for (uint32_t i = 0; i < kCount;) {
      if (queue.Push(i)) ++i;
    }
  });
  uint32_t expected = 0;
  bool inOrder = true;
  // A flag records a wrong order, since leaving the test before join() would end the program.
  while (expected < kCount) {
    if (const auto v = queue.Pop()) {
      inOrder = inOrder && *v == expected;
      ++expected;
    }
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_FALSE(queue.Pop().has_value());
}

}  // namespace
}  // namespace engine
