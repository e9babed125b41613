#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

// A list with room for N items kept inside it: a list whose bound is known takes its room
// from here, so filling and emptying it in play never allocates. Adding past N throws: the
// bound was wrong, and a list that silently drops items would be worse. Removed items are
// reset, so a list of Refs keeps nothing alive that it no longer holds.
template <class T, std::size_t N>
class FixedList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  FixedList() = default;
  FixedList(std::initializer_list<T> items) { *this = items; }
  FixedList& operator=(std::initializer_list<T> items) {
    if (items.size() > N) Overflow();
    clear();
    for (const T& item : items) push_back(item);
    return *this;
  }

  static constexpr std::size_t capacity() { return N; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }

  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == N) Overflow();
    items_[size_] = T(std::forward<Args>(args)...);
    return items_[size_++];
  }
  void push_back(const T& item) { emplace_back(item); }

  void clear() {
    std::fill(begin(), end(), T{});
    size_ = 0;
  }
  // Removes the item at `at`, keeping the order of the rest; returns the item now there.
  T* erase(T* at) {
    std::move(at + 1, end(), at);
    items_[--size_] = T{};
    return at;
  }
  // Removes every item `pred` holds for, keeping the order of the rest; returns how many went.
  template <class Pred>
  std::size_t EraseIf(Pred pred) {
    T* kept = std::remove_if(begin(), end(), pred);
    const std::size_t removed = static_cast<std::size_t>(end() - kept);
    std::fill(kept, end(), T{});
    size_ -= removed;
    return removed;
  }

 private:
  [[noreturn]] static void Overflow() {
    throw std::length_error("a list with room for " + std::to_string(N) + " items is full");
  }

  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

}  // namespace eng
