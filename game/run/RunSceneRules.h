#pragma once
// What a level must hold for the collection run to play, as scene rules: each one refuses a
// level that breaks it, with file and JSON path, when it loads and in --validate. The last,
// on the level built (its navmesh baked), runs in --validate only.
namespace eng {
class ComponentRegistry;
class BuiltScene;
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::run_rules {

// Adds this file's rules to the registry, each under its own name.
void AddTo(eng::ComponentRegistry& registry);

// A rival base keeps its parts for good; with quotas of 5, 4 and 3 beside the player's 5, a
// third rival's base could hold parts the others need, and the run would never end.
inline constexpr int kMaxRivals = 2;
// No field part may lie this close (horizontally) to a spawn point: the runner placed there
// would touch it before it takes a step, and rivals take parts in any phase.
inline constexpr float kRunnerReach = 2.0f;
// A car lane may turn this far (degrees) off the x axis: cars throw runners along z, so a
// car driving along z would hit the runner it threw again and again.
inline constexpr float kLaneTolerance = 5.0f;
// How far off the navmesh a part or a base may lie and still be reached: a runner at the
// mesh's edge touches things about this far past it (its radius, the part's).
inline constexpr float kOffMeshReach = 1.0f;

// _objectsToSpawn: the player's runner template first, then at most two rivals.
void RunnersArePlayerThenRivals(const eng::CheckedScene& scene, eng::SceneReport& report);
// One spawn point per runner, and exactly one base per team.
void EachTeamHasASpawnPointAndOneBase(const eng::CheckedScene& scene, eng::SceneReport& report);
// The field grid keeps out of every spawn point's reach.
void FieldGridKeepsClearOfSpawnPoints(const eng::CheckedScene& scene, eng::SceneReport& report);
// Car spawn points head along +x or -x.
void CarLanesRunAlongX(const eng::CheckedScene& scene, eng::SceneReport& report);
// The spawner's head, arm and leg templates are built to be picked up, carried and fought with.
void PartTemplatesFitTheRunAndTheBattle(const eng::CheckedScene& scene, eng::SceneReport& report);
// Runner templates (and the tutorial's runner in its scene) carry a kinematic body, a NavAgent
// and one solid collider of a runner's size on the root, and their model's Animator and hand.
void RunnerTemplatesTakeKnocks(const eng::CheckedScene& scene, eng::SceneReport& report);
// A runner rig's bones (_hips to _rightLeg) name objects below it.
void RunnerRigsFindTheirBones(const eng::CheckedScene& scene, eng::SceneReport& report);
// The car template is a trigger on its root over models only.
void CarTemplateIsATriggerOverModels(const eng::CheckedScene& scene, eng::SceneReport& report);
// Enough nicknames and portraits for every rival to have its own, and never none.
void ProfilePoolsCoverTheRivals(const eng::CheckedScene& scene, eng::SceneReport& report);
// Building never hides the PartsSpawner: the board asks it for the part templates.
void BuildingKeepsThePartsSpawner(const eng::CheckedScene& scene, eng::SceneReport& report);
// On the built level: every field grid position, every base and every rival's spawn point can
// be reached over the navmesh from the player's spawn point.
void FieldAndBasesAreReachable(const eng::BuiltScene& scene, eng::SceneReport& report);

}  // namespace game::run_rules
