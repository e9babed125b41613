#pragma once
// Components back to the JSON that loads them, through the same field reflection.
#include <functional>
#include <string>

#include "engine/data/FieldKinds.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Registry.h"

namespace eng {

class Component;
class SceneObject;

// {"type": "RegisteredName", "<field>": value, ...}: every declared field, in the format
// a scene file takes. Empty references dump as null.
Json DumpComponent(Component& component, const ObjectIdNamer& idOf, const ComponentRegistry& registry);
// An object and its subtree: name, active, layer, transform, components, children.
Json DumpObject(SceneObject& object, const ObjectIdNamer& idOf, const ComponentRegistry& registry);

}  // namespace eng
