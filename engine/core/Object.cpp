#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace eng {
namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default Ref never resolves
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
  std::uint64_t made = 0;
};
// The one table behind every Ref, shared by all engines of the process, as a world array is:
// it holds ids and addresses, never game state, so engines run side by side (on one thread,
// frames interleaved) without seeing each other's objects through it.
Table& T() {
  // Built on first use, so objects made during static initialisation find it ready.
  static Table table;
  return table;
}
}  // namespace

Object::Object() {
  Table& t = T();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    // Every slot but the empty one can be free at once: with room for all of them, an
    // object's end never allocates.
    if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
  }
  Slot& s = t.slots[slot_];
  s.object = this;
  generation_ = s.generation;
  ++t.live;
  ++t.made;
}

Object::~Object() {
  Table& t = T();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  // After slot 5, generation 1 is destroyed, its next object gets generation 2, so handle (5, 1)
  // resolves to null.
  ++s.generation;
  // On wraparound, skips 0, the null handle's generation.
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(slot_);
  --t.live;
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  const Table& t = T();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return T().live; }
std::uint64_t Object::MadeCount() { return T().made; }

std::string Demangle(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && name ? name.get() : type.name();
  // Our own namespaces are noise in messages.
  for (const char* ns : {"eng::", "game::"}) {
    for (auto pos = s.find(ns); pos != std::string::npos; pos = s.find(ns))
      s.erase(pos, std::char_traits<char>::length(ns));
  }
  return s;
}

}  // namespace eng
