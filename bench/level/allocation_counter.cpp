#include "bench/level/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// One counter per thread, each written by its own thread only, so counting is a plain add: a
// locked add on one shared counter waited at every allocation for the stores before it (a
// level's build writes thousands of fresh objects), which made the builds look a quarter slower
// than the game, which counts nothing. The few threads past the last slot share one locked count.
constexpr int kSlots = 64;
struct alignas(64) Slot {
  std::atomic<uint64_t> count{0};
};
Slot g_slots[kSlots];
std::atomic<int> g_nextSlot{0};
std::atomic<uint64_t> g_overflow{0};
thread_local int t_slot = -1;

void Count() {
  if (t_slot < 0) t_slot = g_nextSlot.fetch_add(1, std::memory_order_relaxed);
  if (t_slot >= kSlots) {
    g_overflow.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  std::atomic<uint64_t>& c = g_slots[t_slot].count;
  c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants the size to be a multiple of the alignment.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

uint64_t bench::AllocationCount() {
  uint64_t total = g_overflow.load(std::memory_order_relaxed);
  for (const Slot& s : g_slots) total += s.count.load(std::memory_order_relaxed);
  return total;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
