#pragma once
// What a level's assembly board must be for the board and the battle to work, as scene
// rules reported with file and JSON path: the data rules when a level loads and in
// --validate, the rules on the built level (world positions, the rays) in --validate only.
#include "engine/data/Registry.h"

namespace eng {
class BuiltScene;
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::board_rules {

void AddTo(eng::ComponentRegistry& registry);

// The board sits on the player's base, so the parts delivered there are its loose parts.
void BoardSitsOnThePlayersBase(const eng::CheckedScene& scene, eng::SceneReport& report);
// _joints: the board object's children 0-4 in order, childless, each with its own marker,
// each within reach of the construction camera's rays.
void JointsAreTheBoardsFirstChildren(const eng::CheckedScene& scene, eng::SceneReport& report);
// On the built level, seen from the construction camera: every joint and every place of the
// base's row is on a portrait screen, a release over each joint meets the drag surface within
// snapping reach of it, and the pick ray sees each delivered part.
void BoardWorksFromItsCamera(const eng::BuiltScene& scene, eng::SceneReport& report);

}  // namespace game::board_rules
