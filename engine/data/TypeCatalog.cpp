/*
 * Answers questions about component types from spare instances made through the registry and kept
 * for reuse. Find does the lazy creation behind Prototype, FieldsOf and DefaultOf; RegisteredName
 * goes the other way, from C++ type to name, with its own cache.
 */
#include "engine/data/TypeCatalog.h"

#include "engine/data/FieldKinds.h"
#include "engine/data/Registry.h"

namespace eng {

namespace {
class CollectFields final : public FieldVisitor {
 public:
  explicit CollectFields(TypeCatalog::FieldList& out) : out_(out) {}
  void Visit(const char* name, const FieldInfo& field) override { out_.emplace_back(name, field); }

 private:
  TypeCatalog::FieldList& out_;
};
}  // namespace

// An unregistered type is cached too, with a null prototype and no fields. Returned references
// survive later insertions, since std::map does not move its elements.
TypeCatalog::Entry& TypeCatalog::Find(const std::string& type) {
  auto it = types_.find(type);
  if (it != types_.end()) return it->second;
  Entry entry;
  entry.prototype = registry_.Create(type);
  if (entry.prototype) {
    CollectFields collect(entry.fields);
    entry.prototype->Fields(collect);
  }
  return types_.emplace(type, std::move(entry)).first->second;
}

Component* TypeCatalog::Prototype(const std::string& type) { return Find(type).prototype.get(); }

const TypeCatalog::FieldList& TypeCatalog::FieldsOf(const std::string& type) { return Find(type).fields; }

std::optional<FieldValue> TypeCatalog::DefaultOf(const std::string& type, std::string_view field) {
  Entry& e = Find(type);
  if (!e.prototype) return std::nullopt;
  if (!e.pristine) {
    e.pristine = registry_.Create(type);
    CollectFields collect(e.pristineFields);
    e.pristine->Fields(collect);
  }
  for (const auto& [name, info] : e.pristineFields)
    if (name == field) return RulesOf(info.kind).value(info);
  return std::nullopt;
}

std::string TypeCatalog::RegisteredName(const std::type_info& cppType) {
  const std::type_index key(cppType);
  if (auto it = names_.find(key); it != names_.end()) return it->second;
  std::string found = Demangle(cppType);
  // May create a prototype for each name on the way. The match is on the exact dynamic type, so a
  // derived class does not pass for its base; with no match the demangled name is kept.
  for (const std::string& name : registry_.Names())
    if (Component* p = Prototype(name); p && typeid(*p) == cppType) {
      found = name;
      break;
    }
  names_.emplace(key, found);
  return found;
}

}  // namespace eng
