#pragma once
// A bounded lock-free queue for exactly one producer thread and one consumer
// thread (the main thread and the audio callback). Push and Pop never allocate,
// lock or wait, so the audio callback may use them.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace engine {

template <typename T, std::size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                "SpscQueue capacity must be a power of two");
  static_assert(std::is_trivially_copyable_v<T>,
                "SpscQueue holds plain values that are copied across threads");

 public:
  // Producer side. False when the queue is full; the item is not queued.
  bool Push(const T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    items_[tail & (Capacity - 1)] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side. Empty when nothing is queued.
  std::optional<T> Pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    const T item = items_[head & (Capacity - 1)];
    head_.store(head + 1, std::memory_order_release);
    return item;
  }

  // Either side; only a snapshot while the other side runs.
  std::size_t Size() const {
    return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
  }
  static constexpr std::size_t MaxSize() { return Capacity; }

 private:
  // The indexes only grow; a size_t takes centuries to wrap at audio rates, and
  // unsigned wrap-around keeps tail - head right even then.
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
  std::array<T, Capacity> items_{};
};

}  // namespace engine
