#pragma once
// Recycled memory for the small blocks that keep being made and ended: coroutine frames and
// their bookkeeping, scene objects, components and their anchors. A freed block waits in a list
// of its size class for the next one, so a game that starts the same sequences or builds the
// same levels over and over stops asking the heap after the first few.

#include <cstddef>
#include <new>
#include <vector>

namespace engine::frame_pool {

// A block of at least `size` bytes; blocks above the largest class come from the heap.
void* Allocate(std::size_t size);
// Gives back a block from Allocate; `size` must be the size asked for.
void Free(void* block, std::size_t size) noexcept;

// A standard allocator over the pool, for std::allocate_shared.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

// A vector whose storage comes from the pool (the lists every scene object keeps).
template <class T>
using Vector = std::vector<T, Allocator<T>>;

// The room of the pool's smallest block, `count` elements of T: an empty list that is about to
// get its first element reserves that much, which costs no more memory than one element and
// saves the regrowths of its first few.
template <class T>
inline constexpr std::size_t kFirstRoom = 64 / sizeof(T) > 0 ? 64 / sizeof(T) : 1;

}  // namespace engine::frame_pool
