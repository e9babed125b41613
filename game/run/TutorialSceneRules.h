#pragma once
// What the tutorial level must hold for its run to end and its pointers to go, as scene
// rules: each refuses a level that breaks it, with file and JSON path, when it loads and in
// --validate. The last, on the level built (its navmesh baked), runs in --validate only.
namespace eng {
class ComponentRegistry;
class BuiltScene;
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::tutorial_rules {

// Adds this file's rules to the registry, each under its own name.
void AddTo(eng::ComponentRegistry& registry);

// The build index of the one level that may be the tutorial: the first a new player plays.
inline constexpr int kTutorialBuildIndex = 1;

// The run ends at exactly five parts in the player's base: at most four there at the start,
// enough pickable parts on the field for the rest, and one `_parts` entry for each of them.
void TutorialRunCanEnd(const eng::CheckedScene& scene, eng::SceneReport& report);
// The pointers sit below the controller's object, so they go when it removes itself.
void TutorialPointersGoWithTheirController(const eng::CheckedScene& scene, eng::SceneReport& report);
// A TutorialController only where IsTutorial is set, and IsTutorial only in the tutorial level.
void TutorialOnlyInTheTutorialLevel(const eng::CheckedScene& scene, eng::SceneReport& report);
// A tutorial plays the player's runner its scene holds, and no rival.
void TutorialHoldsThePlayersRunnerAndNoRival(const eng::CheckedScene& scene, eng::SceneReport& report);
// On the built level: the runner can reach every part the tutorial points at from its spawn point.
void TutorialPartsCanBeFetched(const eng::BuiltScene& scene, eng::SceneReport& report);

}  // namespace game::tutorial_rules
