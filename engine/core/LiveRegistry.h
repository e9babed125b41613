#pragma once
// The one way to find the live components of a type in a scene:
//
//   for (PartComponent* part : scene.Live<PartComponent>()) ...      // this scene
//   eng::ForEachLive<PartComponent>([](PartComponent& p) { ... });   // every loaded scene
//
// "Live" is enabled and active in the hierarchy (Component::IsLive). A type may be the
// component's own class, any base of it, or an interface it implements; each type lists its
// components in the order they went live. Lists are filled as components go live and stop,
// so a lookup never walks the hierarchy, and iterating allocates nothing.
//
// Iterating is safe against changes made inside the loop: a component that stops being live
// (disabled, hidden, destroyed) is skipped from then on, and one that goes live during the
// loop is seen by the next loop, not this one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class LiveRegistry {
  struct List;

 public:
  LiveRegistry();
  ~LiveRegistry();
  LiveRegistry(const LiveRegistry&) = delete;
  LiveRegistry& operator=(const LiveRegistry&) = delete;

  // The live components that are a T, as T*, in the order they went live.
  template <class T>
  class View {
   public:
    explicit View(List& list) : list_(list), end_(list.entries.size()) { ++list_.iterating; }
    ~View() { list_.EndIteration(); }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    class Iterator {
     public:
      Iterator(const List& list, std::size_t i, std::size_t end) : list_(&list), i_(i), end_(end) { Settle(); }
      T* operator*() const { return static_cast<T*>(list_->entries[i_].as); }
      Iterator& operator++() {
        ++i_;
        Settle();
        return *this;
      }
      bool operator!=(const Iterator& o) const { return i_ != o.i_; }
      bool operator==(const Iterator& o) const { return i_ == o.i_; }

     private:
      // Skips the places of components that stopped being live.
      void Settle() {
        while (i_ < end_ && !list_->entries[i_].component) ++i_;
      }
      const List* list_;
      std::size_t i_;
      std::size_t end_;
    };

    Iterator begin() const { return Iterator(list_, 0, end_); }
    Iterator end() const { return Iterator(list_, end_, end_); }
    bool empty() const { return begin() == end(); }

   private:
    List& list_;
    std::size_t end_;  // what went live after the loop began waits for the next loop
  };

  template <class T>
  View<T> Live() {
    return View<T>(ListFor(typeid(T), &CastTo<T>));
  }
  // The first live T (the earliest to go live), or null.
  template <class T>
  T* First() {
    for (T* t : Live<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::size_t Count() {
    List& l = ListFor(typeid(T), &CastTo<T>);
    return l.entries.size() - l.holes;
  }

  // Called by the engine as a component's live flag flips; not for game code.
  void Add(Component& c);
  void Remove(Component& c);

 private:
  using Cast = void* (*)(Component*);
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }

  struct Entry {
    Ref<Component> component;  // empty once it stopped being live (or, were it ever missed, gone)
    void* as;                  // the component as the list's type
  };
  struct List {
    LiveRegistry* owner;
    std::uint32_t id;
    Cast cast;
    std::vector<Entry> entries;
    std::size_t holes = 0;
    int iterating = 0;
    void EndIteration();
    void Compact();
  };

  List& ListFor(std::type_index type, Cast cast);
  // The lists a class of component belongs to (by the class's type), worked out once per class.
  const std::vector<std::uint32_t>& ListsOfClass(Component& c);
  void Append(List& list, Component& c, void* as);

  std::vector<std::unique_ptr<List>> lists_;
  std::unordered_map<std::type_index, std::uint32_t> listByType_;
  std::unordered_map<std::type_index, std::vector<std::uint32_t>> listsByClass_;
};

}  // namespace eng
