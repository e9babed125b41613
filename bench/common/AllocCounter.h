#pragma once
// Counts heap allocations made through operator new, so a benchmark can report how many a
// steady frame makes (the goal is none). It replaces the program's global operator new and
// delete: include it in exactly one source file of a benchmark program.
//
//   const std::uint64_t before = bench::HeapAllocations();
//   engine.Frame(dt);
//   allocations += bench::HeapAllocations() - before;
//
// Libraries with allocators of their own (Bullet, Recast) call malloc directly and are not
// counted.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

namespace alloc_detail {
inline std::atomic<std::uint64_t> count{0};
// Called on each allocation while set (see AllocTrace.h); one at a time, not its own.
inline void (*watcher)() = nullptr;
inline thread_local bool inWatcher = false;

inline void* Allocate(std::size_t size, std::size_t alignment) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (watcher && !inWatcher) {
    inWatcher = true;
    watcher();
    inWatcher = false;
  }
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants the size to be a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
inline void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace alloc_detail

// Allocations through operator new so far, on every thread.
inline std::uint64_t HeapAllocations() { return alloc_detail::count.load(std::memory_order_relaxed); }

}  // namespace bench

// Replacements may not be inline: hence one source file per program.
void* operator new(std::size_t n) { return bench::alloc_detail::AllocateOrThrow(n, 0); }
void* operator new[](std::size_t n) { return bench::alloc_detail::AllocateOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) {
  return bench::alloc_detail::AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return bench::alloc_detail::AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return bench::alloc_detail::Allocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return bench::alloc_detail::Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return bench::alloc_detail::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return bench::alloc_detail::Allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
