#include "engine/core/LiveRegistry.h"

#include <algorithm>

namespace eng {

namespace {
void* AsComponent(Component* c) { return c; }
}  // namespace

// Process-wide on purpose: a type's id is fixed as the program starts and means the same in
// every engine; no engine's state is kept here.
std::vector<LiveRegistry::KnownType>& LiveRegistry::KnownTypes() {
  static std::vector<KnownType> types{{typeid(Component), &AsComponent}};  // 0: every live component
  return types;
}

std::uint32_t LiveRegistry::Know(std::type_index type, Cast cast) {
  std::vector<KnownType>& types = KnownTypes();
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].type == type) return static_cast<std::uint32_t>(i);
  types.push_back({type, cast});
  return static_cast<std::uint32_t>(types.size() - 1);
}

LiveRegistry::LiveRegistry() { MakeListsUpTo(KnownTypes().size()); }

LiveRegistry::~LiveRegistry() = default;

LiveRegistry::List& LiveRegistry::ListAt(std::uint32_t id) {
  if (id >= lists_.size()) MakeListsUpTo(KnownTypes().size());
  return *lists_[id];
}

void LiveRegistry::MakeListsUpTo(std::size_t count) {
  lists_.reserve(count);
  while (lists_.size() < count) {
    const auto id = static_cast<std::uint32_t>(lists_.size());
    lists_.push_back(std::make_unique<List>(List{this, id, KnownTypes()[id].cast, {}, 0, 0, 0}));
    if (id == 0) continue;
    // Its members are among everything live, in live order.
    List& list = *lists_.back();
    List& all = *lists_[0];
    ++all.iterating;  // the walk must not compact under Append's feet
    for (std::size_t i = 0; i < all.entries.size(); ++i)
      if (Component* c = all.entries[i].component.Get())
        if (void* as = list.cast(c)) {
          ListsOfClass(*c);  // its class learns of the new list too
          Append(list, *c, as);
        }
    all.EndIteration();
  }
}

LiveRegistry::ClassLists& LiveRegistry::ListsOfClass(Component& c) {
  ClassLists& cls = listsByClass_[std::type_index(typeid(c))];
  for (; cls.checked < lists_.size(); ++cls.checked)
    if (lists_[cls.checked]->cast(&c)) cls.ids.push_back(static_cast<std::uint32_t>(cls.checked));
  return cls;
}

void LiveRegistry::MakeRoom(List& list) {
  // A quarter more than booked, for the places of what stopped being live inside a loop,
  // which wait for the loop's end to be taken back.
  const std::size_t want = list.booked + list.booked / 4 + 4;
  if (list.entries.capacity() < want) list.entries.reserve(std::max(want, list.entries.capacity() * 2));
}

void LiveRegistry::Book(Component& c) {
  if (c.booked_) return;
  c.booked_ = true;
  ClassLists& cls = ListsOfClass(c);
  c.listed_.reserve(cls.ids.size());
  for (std::uint32_t id : cls.ids) {
    List& list = *lists_[id];
    ++list.booked;
    MakeRoom(list);
  }
}

void LiveRegistry::Unbook(Component& c) {
  if (!c.booked_) return;
  c.booked_ = false;
  for (std::uint32_t id : ListsOfClass(c).ids) {
    List& list = *lists_[id];
    if (list.booked > 0) --list.booked;
  }
}

void LiveRegistry::Append(List& list, Component& c, void* as) {
  // Holes are filled before the list grows, so showing what was hidden reuses its room.
  if (list.iterating == 0 && list.holes > 0 &&
      ((list.holes > 16 && list.holes * 2 > list.entries.size()) || list.entries.size() == list.entries.capacity()))
    list.Compact();
  c.listed_.emplace_back(list.id, static_cast<std::uint32_t>(list.entries.size()));
  list.entries.push_back({Ref<Component>(c), as});
}

void LiveRegistry::Add(Component& c) {
  if (!c.listed_.empty()) return;  // already listed
  const ClassLists& cls = ListsOfClass(c);
  for (std::uint32_t id : cls.ids) {
    List& list = *lists_[id];
    Append(list, c, list.cast(&c));
  }
}

void LiveRegistry::Remove(Component& c) {
  for (auto [id, place] : c.listed_) {
    List& list = *lists_[id];
    list.entries[place].component.Reset();
    ++list.holes;
  }
  c.listed_.clear();  // keeps its capacity: going live again allocates nothing
}

void LiveRegistry::List::EndIteration() {
  if (--iterating == 0 && holes > 0) Compact();
}

void LiveRegistry::List::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Component* c = entries[i].component.Get();
    if (!c) continue;
    if (kept != i) {
      entries[kept] = entries[i];
      for (auto& slot : c->listed_)
        if (slot.first == id) slot.second = static_cast<std::uint32_t>(kept);
    }
    ++kept;
  }
  entries.resize(kept);
  holes = 0;
}

}  // namespace eng
