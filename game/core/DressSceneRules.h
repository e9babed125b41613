#pragma once
// What a level's dress needs, as scene rules: each refuses a scene that breaks it, with file
// and JSON path, when it loads and in --validate.
namespace eng {
class CheckedScene;
class ComponentRegistry;
class SceneReport;
}  // namespace eng

namespace game::dress_rules {

// Every level of the build list dresses its ring (one StageDress below the battle object)
// and its board (one below the ConstructorManager's object). A scene outside the list may
// go bare.
void EveryStageIsDressed(const eng::CheckedScene& scene, eng::SceneReport& report);
// A dress is scenery: nothing in it collides, has a body or shapes the navmesh, its
// backdrop lies in it and draws something, and none of it stands on or over the floor it
// keeps clear.
void DressIsScenery(const eng::CheckedScene& scene, eng::SceneReport& report);

void AddTo(eng::ComponentRegistry& registry);

}  // namespace game::dress_rules
