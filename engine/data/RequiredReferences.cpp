/*
 * Reports each required field that a component's plan leaves out or sets to empty. It walks the
 * fields the type declares, not those in the plan, since a field the data never mentions would not
 * be met there.
 */
#include "engine/data/RequiredReferences.h"

#include "engine/data/FieldKinds.h"
#include "engine/data/SceneRules.h"
#include "engine/data/TypeCatalog.h"

namespace eng {

void CheckRequiredReferences(const CheckedScene& scene, TypeCatalog& types, SceneReport& report) {
  for (const CheckedComponent& c : scene.components()) {
    for (const auto& [name, field] : types.FieldsOf(c.type())) {
      if (!field.required) continue;
      const FieldValue* v = c.Field(name);
      // Data that leaves it out keeps the constructor's value, and a reference starts empty.
      if (v && !RulesOf(field.kind).leftEmpty(*v)) continue;
      // The field has no place of its own in this file then, so the message names the template
      // entry to fill in.
      if (std::optional<std::string> from = scene.TemplateSource(c))
        report.Error(scene.PointerOf(c),
                     "required, empty: " + name + " of " + c.type() + " from " + *from +
                         "; fill it in that template (or, on the template's root, in this entry's components)");
      else
        report.Error(scene.FieldPointer(c, name), "required, empty");
    }
  }
}

}  // namespace eng
