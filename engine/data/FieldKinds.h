#pragma once
// Everything the data layer knows about one kind of field, in one entry per kind: what
// messages say it takes, how a JSON value becomes a checked value, how that value is stored
// into a component, and how a component's value is written back as JSON. A new kind is a
// FieldKind, its C++ type in DescribeField (Fields.h) and one entry in FieldKinds.cpp.
#include <functional>
#include <optional>
#include <string>

#include "engine/data/Blueprint.h"
#include "engine/data/DataMessages.h"
#include "engine/data/Fields.h"
#include "engine/data/JsonFile.h"

namespace eng {

class FileChecker;
class SceneObject;

// How a dump names a referenced object; without one, references use the object's name.
using ObjectIdNamer = std::function<std::string(const SceneObject&)>;

struct FieldKindRules {
  FieldKind kind;
  // "a whole number from 1 to 5", for "expects ...".
  std::string (*expects)(const FieldInfo& field, const TypeNamer& typeName);
  // "whole numbers", for "a list of ...".
  std::string (*noun)(const FieldInfo& field, const TypeNamer& typeName);
  // The JSON value as a checked value; nullopt once its problems are reported to `checker`.
  std::optional<FieldValue> (*read)(const FieldInfo& field, const Json& value, const std::string& pointer,
                                    FileChecker& checker);
  // A checked value into the component's member.
  void (*store)(const FieldInfo& field, const FieldValue& value, const BuiltObjects& built);
  // The member as a file writes it.
  Json (*dump)(const FieldInfo& field, const ObjectIdNamer& idOf);
  // The member as a checked value: what a spare instance's constructor gives a field that
  // data leaves out. References come out empty (a spare instance holds none).
  FieldValue (*value)(const FieldInfo& field);
  // For references: whether a checked value leaves it empty. Null for every other kind.
  bool (*leftEmpty)(const FieldValue& value);
};

const FieldKindRules& RulesOf(FieldKind kind);

// What `field` takes, for "expects ..." messages.
inline std::string Expects(const FieldInfo& field, const TypeNamer& typeName) {
  return RulesOf(field.kind).expects(field, typeName);
}
// The element of a list field (the list grows to one element to describe it).
FieldInfo ElementOf(const FieldInfo& list);

}  // namespace eng
