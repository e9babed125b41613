// Broken copies of the shipped level that once passed --validate and then crashed the check,
// failed at run time or left the level unplayable: each is refused with the file and the JSON
// path, or plays to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/BrokenCopy.h"
#include "tests/common/PlayToEnd.h"

namespace {

using brokencopy::BrokenCopy;
using brokencopy::Edit;

// The constants below repeat text of the shipped templates that the edits look for, so a change to
// a template's wording or spacing must be made here too. They stand above kCases because objects
// in one source file are initialised from top to bottom.
const std::string kLevel = "templates/level.json";
const std::string kArena = "templates/arena.json";
const std::string kJoystick =
    R"({"type": "Joystick", "_background": "joyBackground", "_handle": "joyHandle", "_radius": 160, "_deadZone": 0.1})";
// The trailing comma belongs to the searched text, so a replacement has to end with one as well to
// keep the JSON valid.
const std::string kJoystickRect =
    R"({"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 0.7], "_pivot": [0.5, 0.5], "_size": [0, 0]},)";
const std::string kFloor = R"({"type": "NavWalkable", "_size": [11.0, 0.4, 24.0]})";

// One row of the table: a name, the text edits that break the copy, and the expected refusal. An
// edit gives the file, the text to find and the text to put there.
struct Case {
  const char* name;
  std::vector<Edit> edits;
  std::string refusedAt;  // the start of the message --validate gives ("" where the copy must play)
};
// GoogleTest finds this overload through the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The entry is passed without a trailing comma. The added one goes between the two copies, so the
// array stays valid whether or not another element follows.
Edit Duplicate(const std::string& entry) { return {kLevel, entry, entry + ",\n    " + entry}; }

// A value outside its range is reported at its field in the template: _ignoredLayerPairs/0/1 is
// the second number of the first pair. Faults that show only in the assembled level, such as a
// second controller, an empty joystick area or a floor too large to bake, are reported at the
// scene. In these paths ~1 stands for a slash, so runArena~1floor means runArena/floor. Since only
// the start of a message is given, the joystick rows can stop at /children/ and not depend on the
// object's position.
const Case kCases[] = {
    {"a second LevelManager",
     {{kLevel, R"({"name": "LevelManager", "components": [{"type": "LevelManager"}], "id": "levelManager"},)",
       R"({"name": "LevelManager", "components": [{"type": "LevelManager"}], "id": "levelManager"},
          {"name": "LevelManager2", "components": [{"type": "LevelManager"}]},)"}},
     "scenes/level02.json: /objects/0: a second LevelManager"},
    {"a second RingDoorController",
     {Duplicate(R"({"name": "RingDoor", "components": [{"type": "RingDoorController"}]})")},
     "scenes/level02.json: /objects/0: a second RingDoorController"},
    {"a second ParticleSpawnerController",
     {{kLevel, R"({"name": "RingDoor", "components": [{"type": "RingDoorController"}]},)",
       R"({"name": "RingDoor", "components": [{"type": "RingDoorController"}]},
          {"name": "Effects2", "components": [{"type": "ParticleSpawnerController"}]},)"}},
     "scenes/level02.json: /objects/0: a second ParticleSpawnerController"},
    {"a layer pair naming layer 99",
     {{kLevel, "[6, 6],", "[6, 99],"}},
     "templates/level.json: /children/0/components/1/_ignoredLayerPairs/0/1: expects a number (whole) from 0 to 31"},
    {"a layer pair naming layer 2.5",
     {{kLevel, "[6, 6],", "[6, 2.5],"}},
     "templates/level.json: /children/0/components/1/_ignoredLayerPairs/0/1: expects a number (whole) from 0 to 31"},
    {"gravity of 1e30",
     {{kLevel, R"("type": "PhysicsSettings",)", R"("type": "PhysicsSettings", "_gravity": [0, -1e30, 0],)"}},
     "templates/level.json: /children/0/components/1/_gravity/1: expects a number from -100 to 100"},
    {"a floor's box collider of size 0",
     {{kArena, R"({"type": "BoxCollider", "_size": [11.0, 0.4, 24.0]})",
       R"({"type": "BoxCollider", "_size": [11.0, 0, 24.0]})"}},
     "templates/arena.json: /children/1/components/2/_size/1: expects a number from 0.001 to 10000"},
    {"a joystick radius of 10000",
     {{kLevel, kJoystick,
       R"({"type": "Joystick", "_background": "joyBackground", "_handle": "joyHandle", "_radius": 10000, "_deadZone": 0.1})"}},
     "templates/level.json: /children/"},
    {"a dead zone of 1",
     {{kLevel, kJoystick,
       R"({"type": "Joystick", "_background": "joyBackground", "_handle": "joyHandle", "_radius": 160, "_deadZone": 1})"}},
     "templates/level.json: /children/"},
    {"a zero-size joystick area",
     {{kLevel, kJoystickRect,
       R"({"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0.5, 0.5], "_size": [0, 0]},)"}},
     "scenes/level02.json: /objects/0: the Joystick's area is 0 x 0 reference units"},
    {"a floor 10000 a side",
     {{kArena, kFloor, R"({"type": "NavWalkable", "_size": [10000, 0.4, 10000]})"}},
     "scenes/level02.json: /objects/0/objects/runArena~1floor: the navmesh cannot be baked: the walkable boxes span "
     "10000 x 10000 units"},
    {"a floor 300 a side",
     {{kArena, kFloor, R"({"type": "NavWalkable", "_size": [300, 0.4, 300]})"}},
     "scenes/level02.json: /objects/0/objects/runArena~1floor: the navmesh cannot be baked"},
    {"a navmesh cell of 100",
     {{kLevel, R"("_maxClimb": 0.3})", R"("_maxClimb": 0.3, "_cellSize": 100})"}},
     "templates/level.json: /children/0/components/2/_cellSize: expects a number from 0.01 to 1"},
    {"an agent radius of 10000",
     {{kLevel, R"("_agentRadius": 0.4)", R"("_agentRadius": 10000)"}},
     "templates/level.json: /children/0/components/2/_agentRadius: expects a number from 0.01 to 10"},
};

// The class adds nothing of its own; it gives the table a suite in which each row runs as a
// separate test.
class EngineCases : public ::testing::TestWithParam<Case> {};

TEST_P(EngineCases, AreRefusedWithFileAndPathOrPlayToTheirEnd) {
  // The same call serves both outcomes: a filled refusedAt expects that refusal, and an empty one
  // expects the copy to play to its end.
  ExpectBrokenCopy(GetParam().edits, "scenes/level02.json", 2, GetParam().refusedAt);
}

// The tests are generated from kCases, so a new row there needs no other change.
INSTANTIATE_TEST_SUITE_P(BrokenCopies, EngineCases, ::testing::ValuesIn(kCases), brokencopy::RowName());

}  // namespace
