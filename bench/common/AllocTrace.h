#pragma once
// Shows where a steady frame allocates: with SR_ALLOC_TRACE=1 in the environment, the call
// stacks of the allocations made between On() and Off() are kept (in fixed storage, so
// keeping them allocates nothing), and Print() writes them to stderr once the frame turned
// out to be a steady one. Symbol names need the program linked with -rdynamic. For finding
// an allocation, not for timing.
#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "bench/common/AllocCounter.h"

namespace bench {

class AllocTrace {
 public:
  AllocTrace() : enabled_(std::getenv("SR_ALLOC_TRACE") != nullptr) {
    if (enabled_) {
      void* warm[1];
      ::backtrace(warm, 1);  // its first call loads the unwinder, which allocates
    }
  }
  ~AllocTrace() { Off(); }

  void On() {
    kept_ = 0;
    if (enabled_) {
      current_ = this;
      alloc_detail::watcher = &Keep;
    }
  }
  void Off() {
    alloc_detail::watcher = nullptr;
    current_ = nullptr;
  }
  void Print() const {
    for (int i = 0; i < kept_; ++i) {
      static const char kRule[] = "--- allocation in a steady frame\n";
      (void)!::write(2, kRule, sizeof kRule - 1);
      ::backtrace_symbols_fd(stacks_[i].frames.data() + 2, stacks_[i].depth - 2, 2);
    }
  }

 private:
  struct Stack {
    std::array<void*, 24> frames;
    int depth;
  };
  static void Keep() {
    AllocTrace* t = current_;
    if (!t || t->kept_ == static_cast<int>(t->stacks_.size())) return;
    Stack& s = t->stacks_[t->kept_++];
    s.depth = ::backtrace(s.frames.data(), static_cast<int>(s.frames.size()));
  }
  static inline AllocTrace* current_ = nullptr;
  bool enabled_;
  int kept_ = 0;
  std::array<Stack, 64> stacks_{};
};

}  // namespace bench
