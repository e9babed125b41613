#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/BlockPool.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Time.h"

namespace eng {

// What a suspended routine waits for.
enum class WaitKind { None, Frame, Seconds, SecondsUnscaled, PhysicsStep, Until };

struct RoutineStatus {
  bool running = true;
};

// A routine: a member coroutine of a Behaviour, started with StartRoutine(). It runs at
// once up to its first wait and ends with its behaviour (disabled, destroyed, stopped).
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeAt = 0.0;          // for Seconds / SecondsUnscaled
    std::int64_t after = 0;       // frame or physics step count at the wait
    const Time* clock = nullptr;  // the engine's clocks the routine waits by; none for a scene on its own
    SmallFunction<bool()> until;
    std::exception_ptr error;

    // Frames come from the block pool: a punch or a pickup starts one, and the steady game
    // allocates nothing.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

// Reports whether a started routine still runs. Empty handles report false.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<const RoutineStatus> s) : status_(std::move(s)) {}
  bool IsRunning() const { return status_ && status_->running; }
  bool IsEmpty() const { return !status_; }
  void Clear() { status_.reset(); }
  explicit operator bool() const { return !IsEmpty(); }

 private:
  std::shared_ptr<const RoutineStatus> status_;
};

namespace detail {
inline double NowScaled(const Time* t) { return t ? t->time : 0.0; }
inline double NowUnscaled(const Time* t) { return t ? t->unscaledTime : 0.0; }
inline std::int64_t FrameCount(const Time* t) { return t ? t->frameCount : 0; }
inline std::int64_t PhysicsStepCount(const Time* t) { return t ? t->physicsStepCount : 0; }
}  // namespace detail

// Waits. Each resumes no earlier than the next frame (or physics step).
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Frame;
    h.promise().after = detail::FrameCount(h.promise().clock);
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().wakeAt = detail::NowScaled(h.promise().clock) + seconds;
    h.promise().after = detail::FrameCount(h.promise().clock);
  }
  void await_resume() const noexcept {}
};

struct WaitSecondsUnscaled {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::SecondsUnscaled;
    h.promise().wakeAt = detail::NowUnscaled(h.promise().clock) + seconds;
    h.promise().after = detail::FrameCount(h.promise().clock);
  }
  void await_resume() const noexcept {}
};

struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::PhysicsStep;
    h.promise().after = detail::PhysicsStepCount(h.promise().clock);
  }
  void await_resume() const noexcept {}
};

// Resumes at the first frame stage (from the next frame on) where the predicate holds.
struct WaitUntil {
  SmallFunction<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::Until;
    h.promise().until = std::move(predicate);
    h.promise().after = detail::FrameCount(h.promise().clock);
  }
  void await_resume() const noexcept {}
};

}  // namespace eng
