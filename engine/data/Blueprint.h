#pragma once
// A checked scene or template file, flattened into the objects it builds. Everything in it
// was checked when it was read, so building only creates objects and stores values.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Template.h"
#include "engine/data/Fields.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace eng {

class Component;
class ComponentRegistry;
class Scene;
class SceneObject;
class Transform;

// One field value, already converted to the field's kind.
struct FieldValue {
  FieldKind kind = FieldKind::Bool;
  bool boolean = false;
  int integer = 0;  // Int and Enum
  float number = 0.0f;
  std::string text;  // String, Picture path, Action name
  Vec4 vec{0.0f};    // Vec2/3/4 and Color
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  int node = -1;       // ObjectRef, TransformRef, ComponentRef, Action: index into Blueprint::nodes
  int component = -1;  // ComponentRef, Action: index into that node's components
  TemplateRef templ;
  // A template named while it was still being checked (one that spawns itself, or a
  // loop of them): held weakly so the two do not keep each other alive forever.
  std::weak_ptr<const ObjectTemplate> pendingTempl;
  std::vector<Keyframe> keys;
  std::vector<FieldValue> list;
};

struct ComponentPlan {
  std::string type;
  std::vector<std::pair<std::string, FieldValue>> fields;  // only the fields the file sets
  bool enabled = true;                                     // false: built switched off, for code to switch on later
};

struct NodePlan {
  std::string name;
  int parent = -1;  // index into Blueprint::nodes, always smaller than this node's
  bool active = true;
  int layer = 0;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  std::vector<ComponentPlan> components;
};

struct Blueprint {
  std::vector<NodePlan> nodes;  // parents before children; roots have parent -1
  std::size_t componentCount = 0;
};

// What one build made, so that stored references find their objects by node index.
struct BuiltObjects {
  const ComponentRegistry* registry = nullptr;  // the one the build made its components with
  std::vector<SceneObject*> objects;            // per node
  std::vector<std::size_t> firstComponent;      // per node, into components
  std::vector<Component*> components;

  SceneObject* Object(int node) const { return node >= 0 ? objects[static_cast<std::size_t>(node)] : nullptr; }
  Component* ComponentOf(int node, int component) const {
    if (node < 0 || component < 0) return nullptr;
    return components[firstComponent[static_cast<std::size_t>(node)] + static_cast<std::size_t>(component)];
  }
};

// Appends `inner` (a template's nodes) to `outer` under `parent`, shifting its references.
// Returns the index of the first appended node (the template's root).
int AppendBlueprint(Blueprint& outer, const Blueprint& inner, int parent);

// Builds the dormant objects of `plan`: its roots go under `parent` (or become scene roots).
// Returns the first root (nullptr for an empty plan); `made`, when given, receives what was
// built per node. Throws std::runtime_error, after removing what it built, only if the
// registry lost a type since the plan was checked.
SceneObject* BuildBlueprint(const Blueprint& plan, const ComponentRegistry& registry, Scene& scene, Transform* parent,
                            BuiltObjects* made = nullptr);

}  // namespace eng
