#include "engine/core/LiveRegistry.h"

#include <algorithm>

namespace eng {

namespace {
void* AsComponent(Component* c) { return c; }
}  // namespace

LiveRegistry::LiveRegistry() {
  // Every live component, in order: the source a list made later is filled from.
  ListFor(typeid(Component), &AsComponent);
}

LiveRegistry::~LiveRegistry() = default;

LiveRegistry::List& LiveRegistry::ListFor(std::type_index type, Cast cast) {
  if (auto it = listByType_.find(type); it != listByType_.end()) return *lists_[it->second];
  const auto id = static_cast<std::uint32_t>(lists_.size());
  lists_.push_back(std::make_unique<List>(List{this, id, cast, {}, 0, 0}));
  listByType_.emplace(type, id);
  listsByClass_.clear();  // every class may belong to the new list too
  List& list = *lists_.back();
  if (id == 0) return list;
  // A type asked for the first time: its members are among everything live, in live order.
  List& all = *lists_[0];
  ++all.iterating;  // the walk must not compact under Append's feet
  for (std::size_t i = 0; i < all.entries.size(); ++i)
    if (Component* c = all.entries[i].component.Get())
      if (void* as = cast(c)) Append(list, *c, as);
  all.EndIteration();
  return list;
}

const std::vector<std::uint32_t>& LiveRegistry::ListsOfClass(Component& c) {
  const std::type_index cls(typeid(c));
  if (auto it = listsByClass_.find(cls); it != listsByClass_.end()) return it->second;
  std::vector<std::uint32_t> ids;
  for (auto& l : lists_)
    if (l->cast(&c)) ids.push_back(l->id);
  return listsByClass_.emplace(cls, std::move(ids)).first->second;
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
  for (std::uint32_t id : ListsOfClass(c)) {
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
