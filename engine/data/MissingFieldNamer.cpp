#include "engine/data/MissingFieldNamer.h"

#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/data/Suggest.h"

namespace eng {

namespace {

// Walks the fields (and the items of list fields) for references matching the missing one.
class MatchFields final : public FieldVisitor {
 public:
  explicit MatchFields(const MissingReference& missing) : missing_(missing) {}

  void Visit(const char* name, const FieldInfo& field) override { Look(name, field); }

  std::vector<std::string> destroyed;  // held exactly the handle that went missing
  std::vector<std::string> empty;      // never set, of the missing type

 private:
  void Look(const std::string& name, const FieldInfo& field) {
    if (field.kind == FieldKind::List) {
      for (std::size_t i = 0, n = field.size(); i < n; ++i)
        Look(name + "[" + std::to_string(i) + "]", field.element(i));
      return;
    }
    if (!field.handle) return;
    const RefHandle held = field.handle();
    if (!missing_.handle().IsNull()) {
      if (held == missing_.handle()) destroyed.push_back(name);
    } else if (held.IsNull() && field.target && Demangle(*field.target) == missing_.typeName()) {
      empty.push_back(name);
    }
  }
  const MissingReference& missing_;
};

}  // namespace

std::string NameMissingField(const Component& owner, const MissingReference& missing) {
  MatchFields match(missing);
  // Fields() only describes the members; nothing is changed through it.
  const_cast<Component&>(owner).Fields(match);
  const std::vector<std::string>& found = missing.handle().IsNull() ? match.empty : match.destroyed;
  if (found.empty()) return {};
  if (!missing.handle().IsNull()) {
    // The very handle that went missing: certain.
    const std::string what = " (" + missing.typeName() + ") was destroyed";
    if (found.size() == 1) return "field " + found.front() + what;
    return "one of the fields " + JoinNames(found, 8) + what;
  }
  // Every empty handle looks alike, so the empty fields of that type are named as what they
  // are, beside the error, not as its certain cause (the reference may have been another's).
  const std::string head = "missing reference to " + missing.typeName() + "; ";
  if (found.size() == 1) return head + "field " + found.front() + " is empty";
  return head + "fields " + JoinNames(found, 8) + " are empty";
}

void InstallMissingFieldNamer(Engine& engine) { engine.SetFieldNamer(&NameMissingField); }

}  // namespace eng
