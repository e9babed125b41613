#pragma once
// The engine's own scene rule: a reference declared eng::Required is filled in every object
// of a scene, by the scene's entry, the template it came from, or an override.
namespace eng {

class CheckedScene;
class SceneReport;
class TypeCatalog;

// "level03.json: /objects/4/components/0/_joy: required, empty" for each one left empty.
void CheckRequiredReferences(const CheckedScene& scene, TypeCatalog& types, SceneReport& report);

}  // namespace eng
