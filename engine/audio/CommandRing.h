#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace eng {

// A fixed queue from one writer thread to one reader thread with no lock: the game pushes
// what it wants played and the audio callback takes it, so neither ever waits on the
// other. Full means the item is refused (the caller decides what that costs).
template <class T, std::size_t N>
class CommandRing {
  static_assert((N & (N - 1)) == 0, "the ring's size must be a power of two");

 public:
  bool Push(const T& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    items_[head & (N - 1)] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  template <class F>
  void Drain(F&& f) {
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; ++tail) f(items_[tail & (N - 1)]);
    tail_.store(tail, std::memory_order_release);
  }

 private:
  std::array<T, N> items_{};
  std::atomic<std::size_t> head_{0};  // written by the game
  std::atomic<std::size_t> tail_{0};  // written by the audio thread
};

}  // namespace eng
