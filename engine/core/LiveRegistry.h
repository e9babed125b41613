#pragma once
// The one way to find the live components of a type in a scene:
//
//   for (PartComponent* part : scene.Live<PartComponent>()) ...               // this scene
//   eng::ForEachLive<PartComponent>(engine(), [](PartComponent& p) { ... });   // every loaded scene
//
// "Live" is enabled and active in the hierarchy (Component::IsLive). A type may be the
// component's own class, any base of it, or an interface it implements; each type lists its
// components in the order they went live. Lists are filled as components go live and stop,
// so a lookup never walks the hierarchy, and iterating allocates nothing.
//
// Iterating is safe against changes made inside the loop: a component that stops being live
// (disabled, hidden, destroyed) is skipped from then on, and one that goes live during the
// loop is seen by the next loop, not this one.
//
// No steady frame grows a list: every type any code asks for is known before main (each
// Live<T> names its T at static initialisation), so a registry makes all its lists at once,
// and a component attached to an object books room in its class's lists, to go live in
// later without allocating.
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
    return View<T>(ListAt(TypeId<T>::value));
  }
  // The first live T (the earliest to go live), or null.
  template <class T>
  T* First() {
    for (T* t : Live<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::size_t Count() {
    List& l = ListAt(TypeId<T>::value);
    return l.entries.size() - l.holes;
  }

  // Called by the engine as a component's live flag flips; not for game code.
  void Add(Component& c);
  void Remove(Component& c);
  // Called by the engine as a component joins an object of this registry's scene and as it
  // leaves (destroyed, or gone to another scene): its class's lists keep room for it.
  void Book(Component& c);
  void Unbook(Component& c);

 private:
  using Cast = void* (*)(Component*);
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  // Every type asked for anywhere, numbered in the order the program named them.
  struct KnownType {
    std::type_index type;
    Cast cast;
  };
  static std::vector<KnownType>& KnownTypes();
  static std::uint32_t Know(std::type_index type, Cast cast);
  template <class T>
  struct TypeId {
    static inline const std::uint32_t value = Know(typeid(T), &CastTo<T>);
  };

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
    std::size_t booked = 0;  // components of its types on this scene's objects
    int iterating = 0;
    void EndIteration();
    void Compact();
  };

  // The lists a class of component belongs to, worked out once per class.
  struct ClassLists {
    std::vector<std::uint32_t> ids;
    std::size_t checked = 0;  // how many of the lists were asked about this class
  };

  List& ListAt(std::uint32_t id);
  // Makes the lists of types named after this registry was made (none in a whole program:
  // only code that makes a registry before main would see one).
  void MakeListsUpTo(std::size_t count);
  ClassLists& ListsOfClass(Component& c);
  void Append(List& list, Component& c, void* as);
  static void MakeRoom(List& list);

  std::vector<std::unique_ptr<List>> lists_;
  std::unordered_map<std::type_index, ClassLists> listsByClass_;
};

}  // namespace eng
