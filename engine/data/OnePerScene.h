#pragma once
// The engine's own scene rule for services: a component type that declares
//   static constexpr bool kOnePerScene = true;
// (registered as usual) may appear once in a scene. A second copy would be found, or not, by
// whoever asks first; a service that removes a copy of itself on creation leaves the level
// running on whichever woke first.
namespace eng {

class CheckedScene;
class ComponentRegistry;
class SceneReport;

// "level03.json: /objects/9/components/0: a second LevelManager (the first is at /objects/2/components/0): ..."
void CheckOnePerScene(const CheckedScene& scene, const ComponentRegistry& registry, SceneReport& report);

}  // namespace eng
