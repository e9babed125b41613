#include "engine/core/BlockPool.h"

#include <array>
#include <bit>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define SR_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_POOL_ASAN 1
#endif
#endif
#ifdef SR_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng {
namespace {

constexpr std::size_t kClasses = std::countr_zero(BlockPool::kLargest) - std::countr_zero(BlockPool::kSmallest) + 1;

struct FreeBlock {
  FreeBlock* next;
};

// A block on a free list is poisoned but for its link, so a use after the end of a routine
// or tween is still reported under ASan.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef SR_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock), size - sizeof(FreeBlock));
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef SR_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

// Blocks are cut from slabs of kBlocksPerSlab, so a class that runs dry costs one heap
// allocation for many blocks. Slabs are chained through their first bytes and never freed.
constexpr std::size_t kBlocksPerSlab = 16;
constexpr std::size_t kSlabHeader = alignof(std::max_align_t);  // the chain link, blocks kept aligned after it

struct Pool {
  std::mutex lock;  // uncontended in the game; tests may make engines on other threads
  std::array<FreeBlock*, kClasses> free{};
  std::array<std::size_t, kClasses> freeCount{};
  void* slabs = nullptr;
  BlockPoolStats stats;

  void AddSlab(std::size_t c) {
    const std::size_t blockSize = BlockPool::kSmallest << c;
    auto* slab = static_cast<char*>(::operator new(kSlabHeader + blockSize * kBlocksPerSlab));
    *reinterpret_cast<void**>(slab) = slabs;
    slabs = slab;
    ++stats.slabs;
    for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(slab + kSlabHeader + i * blockSize);
      b->next = free[c];
      free[c] = b;
      Poison(b, blockSize);
    }
    freeCount[c] += kBlocksPerSlab;
  }
};

// One pool for the process, like malloc: every engine's routine frames and tweens come from it,
// it holds no game state, and its lock keeps engines on other threads safe.
// Never destroyed: a routine of an object that outlives main (a static) still frees into it.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t ClassOf(std::size_t size) {
  const std::size_t rounded = std::bit_ceil(size < BlockPool::kSmallest ? BlockPool::kSmallest : size);
  return static_cast<std::size_t>(std::countr_zero(rounded) - std::countr_zero(BlockPool::kSmallest));
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  if (size > kLargest) {
    ++pool.stats.oversized;
    return ::operator new(size);
  }
  const std::size_t c = ClassOf(size);
  const std::size_t blockSize = kSmallest << c;
  if (!pool.free[c]) pool.AddSlab(c);
  FreeBlock* b = pool.free[c];
  Unpoison(b, blockSize);
  pool.free[c] = b->next;
  --pool.freeCount[c];
  ++pool.stats.handedOut;
  return b;
}

void BlockPool::Prepare(std::size_t upTo) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  for (std::size_t c = 0; c < kClasses && (kSmallest << c) <= upTo; ++c) {
    // A level keeps a few hundred tweens and routines going at its busiest; frames of
    // several kilobytes are rarer.
    const std::size_t floor = (kSmallest << c) <= 512 ? 256 : 32;
    while (pool.freeCount[c] < floor) pool.AddSlab(c);
  }
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  const std::size_t c = ClassOf(size);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = pool.free[c];
  pool.free[c] = b;
  ++pool.freeCount[c];
  Poison(b, kSmallest << c);
}

BlockPoolStats BlockPool::Stats() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  return pool.stats;
}

}  // namespace eng
