#include "engine/core/frame_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycles = false;  // the sanitizer build hands every block back to the heap
#else
constexpr bool kRecycles = true;
#endif

TEST(FramePool, AFreedBlockServesTheNextOfItsSizeClass) {
  if (!kRecycles) GTEST_SKIP() << "blocks are not recycled under the address sanitizer";
  for (const size_t size : {size_t{1}, size_t{64}, size_t{65}, size_t{700}, size_t{4096}}) {
    SCOPED_TRACE(size);
    void* first = frame_pool::Allocate(size);
    frame_pool::Free(first, size);
    // Any size of the same 64-byte class takes it; the next class does not.
    void* again = frame_pool::Allocate((size + 63) / 64 * 64);
    EXPECT_EQ(again, first);
    void* other = frame_pool::Allocate((size + 63) / 64 * 64 + 1);
    EXPECT_NE(other, first);
    frame_pool::Free(other, (size + 63) / 64 * 64 + 1);
    frame_pool::Free(again, (size + 63) / 64 * 64);
  }
}

TEST(FramePool, BlocksAliveAtOnceNeverOverlap) {
  // More than one chunk of a class, and blocks too big for any class, all written in full.
  for (const size_t size : {size_t{48}, size_t{200}, size_t{10'000}}) {
    SCOPED_TRACE(size);
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 40; ++i) {
      auto* b = static_cast<unsigned char*>(frame_pool::Allocate(size));
      std::memset(b, i, size);
      blocks.push_back(b);
    }
    for (int i = 0; i < 40; ++i) {
      const unsigned char* b = blocks[static_cast<size_t>(i)];
      EXPECT_EQ(b[0], i);
      EXPECT_EQ(b[size - 1], i);
    }
    EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (unsigned char* b : blocks) frame_pool::Free(b, size);
  }
}

}  // namespace
}  // namespace engine
