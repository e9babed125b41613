// A template entry's changes to objects inside its copy. Variants of one model (a rival in
// other colours, a prop without its lid) stay entries of the one file instead of copies of
// it that drift apart. The copy is this file's own (AppendBlueprint copied it out of the
// shared template), so the changes reach no other placement.
#include "engine/data/DataTemplate.h"
#include "engine/data/FileChecker.h"

namespace eng {

// "objects": {"spine": {...}, "arm/hand": {...}}: each key an id inside the template (through
// nested templates by "a/b"), each value changes that object as the entry's own keys change
// the root: name, active, layer, the parts of transform given, fields of its components, and
// children added after its own (a level puts its own props under a base the template places).
void FileChecker::ReadInnerOverrides(const Json& objects, const std::string& ptr, int base, int level,
                                     const DataTemplate& templ) {
  if (!objects.is_object()) {
    Error(ptr,
          "expects the objects inside the template to change, by their ids: {\"id\": {\"active\": false, ...}}, got " +
              DescribeJson(objects));
    return;
  }
  for (auto& [id, changes] : objects.items()) {
    const std::string p = JsonPointerKey(ptr, id);
    const std::optional<int> node = ResolveInside(templ, base, id, p);
    if (!node) continue;
    if (*node == base) {
      // Two places to change one object would leave which one wins to the reader.
      Error(p, Quoted(id) +
                   " is the template's root: change it with this entry's own keys (name, active, layer, "
                   "transform, components)");
      continue;
    }
    if (!changes.is_object()) {
      Error(p,
            "expects the changes to that object {\"name\", \"active\", \"layer\", \"transform\", \"components\", "
            "\"children\"}, got " +
                DescribeJson(changes));
      continue;
    }
    CheckKeys(changes, p, {"name", "active", "layer", "transform", "components", "children"},
              "a change to an object inside a template");
    NodePlan& n = plan_.nodes[static_cast<std::size_t>(*node)];
    ReadNewName(changes, p, n);
    ReadCommon(changes, p, n);
    sources_.changedAt[*node] = p;
    if (auto it = changes.find("components"); it != changes.end()) {
      const std::string changed = "object " + Quoted(id) + " of template '" + templ.path() + "'";
      QueueComponents(*it, JsonPointerKey(p, "components"), *node, &changed);
    }
    // Last: the children append nodes, which moves `n`.
    int depth = level;
    for (int o = *node; o != base; o = plan_.nodes[static_cast<std::size_t>(o)].parent) ++depth;
    ReadChildren(changes, p, *node, depth);
  }
}

}  // namespace eng
