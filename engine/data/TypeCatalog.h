#pragma once
// One spare, unattached instance of each registered component type, to learn its fields and
// what it is without a scene: the checker, the scene rules and messages all ask here.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/data/Blueprint.h"
#include "engine/data/Fields.h"

namespace eng {

class Component;
class ComponentRegistry;

class TypeCatalog {
 public:
  using FieldList = std::vector<std::pair<std::string, FieldInfo>>;

  explicit TypeCatalog(const ComponentRegistry& registry) : registry_(registry) {}
  TypeCatalog(const TypeCatalog&) = delete;
  TypeCatalog& operator=(const TypeCatalog&) = delete;

  const ComponentRegistry& registry() const { return registry_; }
  // nullptr for a type that is not registered.
  Component* Prototype(const std::string& type);
  // The type's fields by name, in the order its Fields() declares them.
  const FieldList& FieldsOf(const std::string& type);
  // What the constructor gives a field, as a checked value; nullopt for a field the type
  // does not have. Read from an instance of its own: describing a list for a message
  // grows the prototype's empty lists by an element.
  std::optional<FieldValue> DefaultOf(const std::string& type, std::string_view field);
  // The registered name of a C++ component type; its C++ name when it has none.
  std::string RegisteredName(const std::type_info& cppType);

 private:
  struct Entry {
    std::unique_ptr<Component> prototype;
    FieldList fields;
    std::unique_ptr<Component> pristine;  // made on first DefaultOf, never described
    FieldList pristineFields;
  };
  Entry& Find(const std::string& type);

  const ComponentRegistry& registry_;
  std::map<std::string, Entry> types_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace eng
