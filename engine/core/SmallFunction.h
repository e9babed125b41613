#pragma once
// A callable kept inside the object, never on the heap: what a tween or a routine's wait
// holds, made and dropped many times a level. A callable larger than the room fails to
// compile rather than allocate; capture a Ref or a pointer instead of copies. Move-only.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Room = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Room>
class SmallFunction<R(Args...), Room> {
 public:
  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {  // NOLINT: converts from any callable, as std::function does
    static_assert(sizeof(D) <= Room, "the callable is too large for SmallFunction: capture less, or give it more Room");
    static_assert(alignof(D) <= alignof(std::max_align_t), "the callable is over-aligned for SmallFunction");
    static_assert(std::is_nothrow_move_constructible_v<D>,
                  "SmallFunction keeps only callables that move without throwing");
    // An empty std::function or a null function pointer stays empty here.
    if constexpr (std::is_pointer_v<std::remove_reference_t<F>>) {
      if (f == nullptr) return;
    } else if constexpr (std::is_class_v<D> && requires(const D& d) { d == nullptr; }) {
      if (f == nullptr) return;
    }
    ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
    call_ = [](void* self, Args... args) -> R { return (*static_cast<D*>(self))(std::forward<Args>(args)...); };
    move_ = [](void* to, void* from) noexcept {
      if (to) ::new (to) D(std::move(*static_cast<D*>(from)));
      static_cast<D*>(from)->~D();
    };
  }

  SmallFunction(SmallFunction&& o) noexcept { Take(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      Take(o);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const noexcept { return call_ != nullptr; }
  R operator()(Args... args) const { return call_(room_, std::forward<Args>(args)...); }

 private:
  void Reset() noexcept {
    if (move_) move_(nullptr, room_);
    call_ = nullptr;
    move_ = nullptr;
  }
  void Take(SmallFunction& o) noexcept {
    if (!o.call_) return;
    o.move_(room_, o.room_);
    call_ = o.call_;
    move_ = o.move_;
    o.call_ = nullptr;
    o.move_ = nullptr;
  }

  alignas(std::max_align_t) mutable unsigned char room_[Room];
  R (*call_)(void*, Args...) = nullptr;
  void (*move_)(void* to, void* from) noexcept = nullptr;
};

}  // namespace eng
