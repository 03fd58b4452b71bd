#include "engine/core/frame_pool.h"

#include <array>

namespace engine::frame_pool {
namespace {

constexpr std::size_t kGrain = 64;    // class k holds blocks of (k + 1) * kGrain bytes
constexpr std::size_t kClasses = 64;  // up to 4 KiB; larger frames are rare and go to the heap
constexpr std::size_t kChunkBlocks = 16;

struct FreeBlock {
  FreeBlock* next;
};

// Per thread: the main loop makes and ends its sequences on its own thread, and a block freed
// elsewhere simply joins that thread's list.
thread_local std::array<FreeBlock*, kClasses> t_free{};

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

// Under the address sanitizer every block goes back to the heap at once, so that a use after
// the end of a sequence is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* Allocate(std::size_t size) {
  if (size == 0) size = 1;
  const std::size_t k = ClassOf(size);
  if (!kRecycle || k >= kClasses) return ::operator new(size);
  if (!t_free[k]) {
    // A new high of sequences alive at once: blocks come a chunk at a time, so the pool
    // reaches its size in a few steps. Chunks stay with the pool to the end of the process.
    const std::size_t bytes = (k + 1) * kGrain;
    auto* chunk = static_cast<unsigned char*>(::operator new(bytes* kChunkBlocks));
    for (std::size_t i = kChunkBlocks; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk + i * bytes);
      b->next = t_free[k];
      t_free[k] = b;
    }
  }
  FreeBlock* block = t_free[k];
  t_free[k] = block->next;
  // The next block of this class is fetched now: popping is a chain of loads through blocks
  // that have gone cold since they were freed, and a level's build pops thousands in a row.
  if (FreeBlock* next = t_free[k]) {
    const std::size_t bytes = (k + 1) * kGrain;
    for (std::size_t line = 0; line < bytes && line < 4 * kGrain; line += kGrain)
      __builtin_prefetch(reinterpret_cast<const unsigned char*>(next) + line, 1);
  }
  return block;
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  const std::size_t k = ClassOf(size);
  if (!kRecycle || k >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = t_free[k];
  t_free[k] = b;
}

}  // namespace engine::frame_pool
