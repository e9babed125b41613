#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace eng {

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

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

std::string Demangle(const std::type_info& type);

// Thrown when code uses a reference whose target is missing or destroyed.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& typeName)
      : std::runtime_error("missing reference to " + typeName + " (empty or destroyed)") {}
};

}  // namespace eng
