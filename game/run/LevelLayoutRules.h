#pragma once
// What each level's own layout must keep to, as scene rules (file and JSON path, on load and in
// --validate): levels differ in traffic and props, and neither may break the run.
namespace eng {
class ComponentRegistry;
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::level_rules {

// Adds this file's rules to the registry, each under its own name.
void AddTo(eng::ComponentRegistry& registry);

// How far an obstacle's footprint keeps from a field part: closer, no runner reaches round the
// box to touch it.
inline constexpr float kPartClearance = 0.5f;
// A runner starting on a box's edge is set onto the navmesh beside it; only one inside is shut in.
inline constexpr float kSpawnClearance = 0.0f;
// How far it keeps from a base's centre: the pad the runner delivers on is this wide each way.
inline constexpr float kBaseClearance = 1.2f;

// A CarSpawner's _waveDelay is a range [min, max] of seconds with min <= max (its field's
// range keeps both at a second or more).
void CarWavesWaitARange(const eng::CheckedScene& scene, eng::SceneReport& report);
// The run camera sits where it sees the player's runner: neither inside it nor past the fog,
// and turned so the runner is in its view.
inline constexpr float kCameraMinDistance = 2.0f;
inline constexpr float kCameraMaxDistance = 60.0f;
void RunCameraFramesTheRunner(const eng::CheckedScene& scene, eng::SceneReport& report);
// No obstacle (NavObstacle) covers a field part's position, a base or a runner's spawn point.
void ObstaclesLeaveTheRunClear(const eng::CheckedScene& scene, eng::SceneReport& report);

}  // namespace game::level_rules
