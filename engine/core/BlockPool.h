#pragma once
// Reused storage for small things made and ended many times a level: routine frames, their
// status blocks, tweens. Blocks come in power-of-two size classes; an ended one goes on its
// class's free list and the next request of that class takes it back, so a steady game
// makes no heap allocation for them once each class has held its peak. Larger requests go
// to the heap as usual. The pool keeps what it took for the life of the program.
#include <cstddef>
#include <cstdint>
#include <new>

namespace eng {

struct BlockPoolStats {
  std::uint64_t slabs = 0;      // heap allocations the pool made for its blocks
  std::uint64_t handedOut = 0;  // blocks given out, new or ended and given again
  std::uint64_t oversized = 0;  // requests too large for a class, served by the heap each time
};

class BlockPool {
 public:
  static constexpr std::size_t kSmallest = 64;
  static constexpr std::size_t kLargest = 16384;

  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
  // Tops every class up to `upTo` bytes to a floor of free blocks (many for the small classes
  // of tweens and routine status, fewer for large frames), so the routines and tweens of a
  // level's busiest moment find them instead of allocating. Run as the engine starts and as
  // each scene loads.
  static void Prepare(std::size_t upTo = 4096);
  // Counts since the program started.
  static BlockPoolStats Stats();
};

// A standard allocator over the pool, for std::allocate_shared and the like.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
