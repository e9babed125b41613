#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace eng {

// What a Ref<T> holds: a slot of the object table and the generation it expects there.
// The null handle (slot 0) was never set; any other that resolves to nothing was destroyed.
struct RefHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  bool IsNull() const { return slot == 0 && generation == 0; }
  friend bool operator==(const RefHandle&, const RefHandle&) = default;
};

// Base of everything a Ref<T> can point at. Each object takes a slot in a global
// table; destroying it bumps the slot's generation, so old handles read empty.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t HandleSlot() const { return slot_; }
  std::uint32_t HandleGeneration() const { return generation_; }

  // The live object in that slot with that generation, or nullptr.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
  static std::size_t LiveCount();
  // Objects made since the program started: tells a frame that made some (a scene loaded, a
  // template instantiated) from a steady one, for allocation counts.
  static std::uint64_t MadeCount();

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

std::string Demangle(const std::type_info& type);

class Component;

// Thrown when code uses a reference whose target is missing or destroyed. It carries the
// handle, so whoever reports it can tell which field held it.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& typeName, RefHandle handle = {})
      : std::runtime_error("missing reference to " + typeName + " (empty or destroyed)"),
        typeName_(typeName),
        handle_(handle) {}
  // For what an engine was never given (a system, a service): `what` says how to give it.
  MissingReference(const std::string& typeName, const std::string& what)
      : std::runtime_error(what), typeName_(typeName) {}
  const std::string& typeName() const { return typeName_; }
  RefHandle handle() const { return handle_; }

  // Names the field of `owner` that held the missing reference ("field _joy (Joystick) is
  // empty"), or gives an empty string. Core cannot see fields; the data library gives an
  // engine one (Engine::SetFieldNamer).
  using FieldNamer = std::string (*)(const Component& owner, const MissingReference& missing);

 private:
  std::string typeName_;
  RefHandle handle_;
};

}  // namespace eng
