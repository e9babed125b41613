// Copies of the shipped level 2 (and of the tutorial where its runner or base differ) broken one
// way at a time: each is refused by --validate with the file and JSON path that hold the fault,
// or is accepted and plays to its end with the bot. The accepted ones sit at the edges of what
// the checks let through, so a bound too loose for a playable run shows up here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/PlayToEnd.h"

using namespace brokencopy;

namespace {

// The path serves as the file an edit changes, as the scene a case loads and as the opening of the
// expected message, so it must be spelt just as --validate prints it. Cases on this scene pass
// level number 2.
const std::string kLevel2 = "scenes/level02.json";
// Cases on this scene pass level number 1. One edit can be reported in different places: with the
// model cut from templates/player.json, level 2 names that template's root, while the tutorial
// names /objects/1, its own runner entry.
const std::string kTutorial = "scenes/level01.json";
// Expected paths count this template's components from 0: number 0 holds _teamIndex and _maxSpeed,
// number 2 is the capsule. A component added ahead of them shifts the paths and fails these cases,
// even if the checks still work.
const std::string kPlayer = "templates/player.json";
// Both scenes take team 0's base from this template, so the same _isTrigger edit is tried on each
// with its own expected path.
const std::string kHome = "templates/base_player.json";
// A fault in this template's layer pairs, run camera or spawn points is expected under the scene's
// path, with the template's path after it in brackets. That is why cases that edit those parts
// here still begin their expected text with the scene.
const std::string kLevel = "templates/level.json";

// The tutorial's own runner, written in its scene; a case adds to its entry.
const std::string kTutorialRunner = R"("id": "player", "transform": {"position": [0, 0, -8]}})";
// The text to find ends in two braces, one closing the transform and one closing the runner's
// entry. The replacement keeps the first and puts the second after the added text, so "layer": 6
// lands beside "transform" and not inside it. The argument must be complete JSON members without a
// trailing comma, and an empty one would leave a stray comma.
Edit TutorialRunner(const std::string& more) {
  return {kTutorial, kTutorialRunner, R"("id": "player", "transform": {"position": [0, 0, -8]}, )" + more + "}"};
}
// Level 2 ships without traffic: these give it both lanes.
Edit Traffic(const std::string& waveDelay) {
  // The delay is pasted in as raw JSON, so it has to be a whole array such as [1, 1], with one
  // entry for each lane. The accepted range starts at 1, which makes [1, 1] the busiest traffic
  // allowed, while 1e-30 is refused at entry 0.
  return {kLevel2, R"("_spawnPoints": [])",
          R"("_spawnPoints": ["run/laneWest", "run/laneEast"], "_waveDelay": )" + waveDelay};
}
// The player runner's solid capsule.
Edit Capsule(const std::string& to) {
  // The match stops before the component's closing brace, so whatever follows the height, such as
  // the centre, is kept. The argument must give both radius and height, because both are cut out.
  // A radius of 10000 makes the collider 20000 across, and the kept height of 1.8 around a centre
  // moved to 30 spans 29.1 to 30.9.
  return {kPlayer, R"({"type": "CapsuleCollider", "_radius": 0.4, "_height": 1.8)",
          R"({"type": "CapsuleCollider", )" + to};
}
// A box 1.2 high centred at 0.6 reaches from 0 to 1.2. The edit looks for this as text, so even
// the form 3.0 has to match the template.
const std::string kHomeTrigger = R"("_size": [3.0, 1.2, 3.0], "_center": [0, 0.6, 0])";
// Size and centre are replaced together, so a case that changes one must repeat the other. With
// the centre at 50 and the height still 1.2, the trigger spans 49.4 to 50.6, the heights its
// message quotes.
Edit HomeTrigger(const std::string& to) { return {kHome, kHomeTrigger, to}; }

// Opening of messages about the base as a whole: no enabled trigger, or the wrong layer. The part
// in brackets is where the template declares the collector. The tutorial reports the same
// collector under /objects/0/objects/base0, so its case writes out its own opening.
const std::string kHomeBase2 =
    kLevel2 + ": /objects/0: PartsCollector (from templates/level.json: /children/11/children/0/components/1): ";
// Opening of messages about the trigger box itself: its size, heights or place. The box is
// declared in the base's own template and the collector in the level's, so the two openings name
// different files for one base.
const std::string kHomeBox2 = kLevel2 + ": /objects/0: BoxCollider (from templates/base_player.json: /components/1): ";
// Left without an index, because the case adds it. The bad pair is inserted after [6, 6], which is
// entry 0, so it is reported as [1]. One case writes the runner's layer second and the other
// writes it first, so a pair must be caught in either order.
const std::string kPairs2 = kLevel2 + ": /objects/0/objects/worldSettings: PhysicsSettings._ignoredLayerPairs";

using RunCase = CopyCase;
class RunCasesTest : public ::testing::TestWithParam<RunCase> {};

// An empty refusedWith means the copy must be accepted and played to its end; otherwise --validate
// must refuse it with that text. The text may stop partway through the message, as several cases
// do just before the value that was found.
TEST_P(RunCasesTest, IsRefusedWithFileAndPathOrPlaysToItsEnd) {
  const RunCase& c = GetParam();
  // Scene and level number have to belong together: level01 goes with 1 and level02 with 2.
  ExpectBrokenCopy(c.edits, c.scene, c.level, c.refusedWith);
}

// Many refused values have an accepted partner on the bound itself. A player speed of 0 or 1e30 is
// refused while 1 and 20 play, and a row spacing of 1e30 is refused while 1.2 plays. When a bound
// changes, change both the number quoted in the refusal and the edge case that plays. Case names
// hold no spaces, since gtest allows only letters, digits and underscores in a parameter's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunCasesTest,
    ::testing::Values(
        // The runner: its model, its team, its speed, its size.
        RunCase{"ThePlayersModelLeftOut",
                {{kPlayer, R"({"template": "templates/runner_model.json", "name": "Model"})", R"({"name": "Model"})"}},
                kLevel2,
                2,
                kPlayer + ": /: a runner needs a PartContainerComponent on it or below it"},
        RunCase{"TheTutorialRunnersModelLeftOut",
                {{kPlayer, R"({"template": "templates/runner_model.json", "name": "Model"})", R"({"name": "Model"})"}},
                kTutorial,
                1,
                kTutorial + ": /objects/1: a runner needs a PartContainerComponent on it or below it"},
        RunCase{"ARivalWithoutAModel",
                {{kLevel, R"("templates/rival_red.json"])", R"("templates/rival.json"])"}},
                kLevel2,
                2,
                "templates/rival.json: /: a runner needs a PartContainerComponent on it or below it"},
        RunCase{"ThePlayerOnTeamOne",
                {{kPlayer, R"("_teamIndex": 0})", R"("_teamIndex": 1})"}},
                kLevel2,
                2,
                kPlayer + ": /components/0/_teamIndex: expects a whole number from 0 to 0, got the number 1"},
        RunCase{"TheTutorialRunnerOnTeamTwo",
                {TutorialRunner(R"("components": [{"type": "PlayerController", "_teamIndex": 2}])")},
                kTutorial,
                1,
                kTutorial + ": /objects/1/components/0/_teamIndex: expects a whole number from 0 to 0"},
        RunCase{"APlayerThatCannotMove",
                {{kPlayer, R"("_maxSpeed": 5.5)", R"("_maxSpeed": 0)"}},
                kLevel2,
                2,
                kPlayer + ": /components/0/_maxSpeed: expects a number from 1 to 20, got the number 0"},
        RunCase{"ATutorialRunnerAtAnySpeed",
                {TutorialRunner(R"("components": [{"type": "PlayerController", "_maxSpeed": 1e30}])")},
                kTutorial,
                1,
                kTutorial + ": /objects/1/components/0/_maxSpeed: expects a number from 1 to 20"},
        RunCase{"ARunnerTenThousandWide",
                {Capsule(R"("_radius": 10000, "_height": 1.8)")},
                kLevel2,
                2,
                kPlayer + ": /components/2: a runner's collider is 20000 units across"},
        RunCase{"ARunnerFloatingOverTheField",
                {{kPlayer, R"("_center": [0, 0.9, 0])", R"("_center": [0, 30, 0])"}},
                kLevel2,
                2,
                kPlayer + ": /components/2: a runner's collider spans heights 29.1 to 30.9"},
        RunCase{"ARunnerColliderBesideItsFeet",
                {{kPlayer, R"("_center": [0, 0.9, 0])", R"("_center": [-1, 0.9, 0])"}},
                kLevel2,
                2,
                kPlayer + ": /components/2: a runner's collider lies beside the runner"},
        RunCase{"ARivalStartingFarOffTheField",
                {{kLevel, R"("position": [-3.5, 0, 6.6])", R"("position": [-3.5, 0, 9000])"}},
                kLevel2,
                2,
                kLevel2 +
                    ": /objects/0: GameController.EnemySpawnPoints[1] (from templates/level.json: /components/0): "
                    "the spawn point 'Spawn1' of rival 1"},
        // The home base: a trigger on its layer, a pad's size, over its spot, at a runner's height.
        RunCase{"AHomeBaseThatIsNoTrigger",
                {{kHome, R"("_isTrigger": true)", R"("_isTrigger": false)"}},
                kLevel2,
                2,
                kHomeBase2 + "the base of team 0 has no enabled trigger collider on its object"},
        RunCase{"TheTutorialsHomeBaseThatIsNoTrigger",
                {{kHome, R"("_isTrigger": true)", R"("_isTrigger": false)"}},
                kTutorial,
                1,
                kTutorial + ": /objects/0/objects/base0: PartsCollector (from templates/level.json: "
                            "/children/11/children/0/components/1): the base of team 0 has no enabled trigger"},
        RunCase{"AHomeBaseTenThousandWide",
                {HomeTrigger(R"("_size": [10000, 1.2, 10000], "_center": [0, 0.6, 0])")},
                kLevel2,
                2,
                kHomeBox2 + "the trigger of the base of team 0 is 10000 x 1.2 x 10000 units"},
        RunCase{"AHomeBaseTriggerOverTheSky",
                {HomeTrigger(R"("_size": [3.0, 1.2, 3.0], "_center": [0, 50, 0])")},
                kLevel2,
                2,
                kHomeBox2 + "the trigger of the base of team 0 spans heights 49.4 to 50.6"},
        RunCase{"AHomeBaseTriggerBesideTheBase",
                {HomeTrigger(R"("_size": [3.0, 1.2, 3.0], "_center": [0, 0.6, 5])")},
                kLevel2,
                2,
                kHomeBox2 + "the trigger of the base of team 0 lies off the base's own spot"},
        RunCase{"AHomeBaseOnTheDefaultLayer",
                {{kHome, R"("layer": 8,)", R"("layer": 0,)"}},
                kLevel2,
                2,
                kHomeBase2 + "the base of team 0 is on layer 0"},
        RunCase{"ARivalsRowFlungApart",
                {{"templates/base.json", R"("_spaceBetweenParts": 0.84)", R"("_spaceBetweenParts": 1e30)"}},
                kLevel2,
                2,
                "templates/base.json: /components/2/_spaceBetweenParts: expects a number from 0 to 1.2"},
        // Parts, cars and the layer matrix.
        RunCase{"APickupTenThousandWide",
                {{"templates/parts/head.json", R"("_radius": 0.73)", R"("_radius": 10000)"}},
                kLevel2,
                2,
                "templates/parts/head.json: /components/2: the pickup reaches 10000 units"},
        RunCase{"ACarAsWideAsTheField",
                {{"templates/car.json", R"("_size": [1.4, 1.2, 2.7])", R"("_size": [100, 1.2, 2.7])"}},
                kLevel2,
                2,
                "templates/car.json: /components/1: the car's trigger is 100 wide"},
        RunCase{"CarWavesAFractionOfAFrameApart",
                {Traffic("[1e-30, 1e-30]")},
                kLevel2,
                2,
                kLevel2 + ": /objects/0/objects/traffic/components/0/_waveDelay/0: expects a number from 1 to 600, got "
                          "the number 1e-30"},
        RunCase{"RunnersPassingThroughParts",
                {{kLevel, "[6, 6],", "[6, 6], [6, 10],"}},
                kLevel2,
                2,
                kPairs2 + "[1] (from templates/level.json: /children/0/components/1): [6, 10] lets the runner "
                          "'templates/player.json' (layer 10) pass through the parts (layer 6)"},
        RunCase{"RunnersPassingThroughBases",
                {{kLevel, "[6, 6],", "[6, 6], [10, 8],"}},
                kLevel2,
                2,
                kPairs2 + "[1] (from templates/level.json: /children/0/components/1): [10, 8] lets the runner "
                          "'templates/player.json' (layer 10) pass through the bases (layer 8)"},
        RunCase{"TheTutorialRunnerOnThePartsLayer",
                {TutorialRunner(R"("layer": 6)")},
                kTutorial,
                1,
                kTutorial +
                    ": /objects/0: PhysicsSettings._ignoredLayerPairs[0] (from templates/level.json: "
                    "/children/0/components/1): [6, 6] lets the runner 'Player' (layer 6) pass through the parts"},
        // The run camera.
        RunCase{"ARunCameraInsideTheRunner",
                {{kLevel, R"("_camOffset": [0, 17.25, -9.25])", R"("_camOffset": [0, 0, 0])"}},
                kLevel2,
                2,
                kLevel2 + ": /objects/0: RunningCamera._camOffset (from templates/level.json: "},
        RunCase{"ARunCameraLookingAtTheSky",
                {{kLevel, R"(-9.25], "_rotation": [50, 0, 0])", R"(-9.25], "_rotation": [-50, 0, 0])"}},
                kLevel2,
                2,
                kLevel2 + ": /objects/0: RunningCamera._rotation (from templates/level.json: "},
        // At the edges of what is allowed: each plays to its end.
        RunCase{"TheSlowestPlayer", {{kPlayer, R"("_maxSpeed": 5.5)", R"("_maxSpeed": 1)"}}, kLevel2, 2, ""},
        RunCase{"TheFastestPlayer", {{kPlayer, R"("_maxSpeed": 5.5)", R"("_maxSpeed": 20)"}}, kLevel2, 2, ""},
        RunCase{"TheSlowestTutorialRunner",
                {TutorialRunner(R"("components": [{"type": "PlayerController", "_maxSpeed": 1}])")},
                kTutorial,
                1,
                ""},
        RunCase{"TheLargestRunner", {Capsule(R"("_radius": 1, "_height": 4)")}, kLevel2, 2, ""},
        RunCase{"TheNarrowestHomeBase",
                {HomeTrigger(R"("_size": [0.5, 1.2, 0.5], "_center": [0, 0.6, 0])")},
                kLevel2,
                2,
                ""},
        RunCase{"TheWidestHomeBase", {HomeTrigger(R"("_size": [6, 1.2, 6], "_center": [0, 0.6, 0])")}, kLevel2, 2, ""},
        RunCase{"TheWidestRowOnTheBoard",
                {{kHome, R"("_spaceBetweenParts": 0.84)", R"("_spaceBetweenParts": 1.2)"}},
                kLevel2,
                2,
                ""},
        RunCase{"TheWidestPickup",
                {{"templates/parts/head.json", R"("_radius": 0.73)", R"("_radius": 1)"}},
                kLevel2,
                2,
                ""},
        RunCase{"TheBusiestTraffic",
                {Traffic("[1, 1]"), {"templates/car.json", R"("_size": [1.4, 1.2, 2.7])", R"("_size": [3, 1.2, 3])"}},
                kLevel2,
                2,
                ""},
        RunCase{"ALaneThroughTheHomeBaseAtTheBusiestTraffic",
                {Traffic("[1, 1]"), {kLevel, R"("position": [-12, 0, -6.0])", R"("position": [-12, 0, -10.5])"}},
                kLevel2,
                2,
                ""},
        RunCase{"EveryFieldPartOnOneSpot",
                {{kLevel2, R"("_positionScale": [1.0, 1.2])", R"("_positionScale": [0, 0])"}},
                kLevel2,
                2,
                ""},
        RunCase{
            "ARivalThatNeverMoves", {{"templates/rival.json", R"("_speed": 5.0)", R"("_speed": 0)"}}, kLevel2, 2, ""},
        RunCase{"ARivalAtTheTopSpeed",
                {{"templates/rival.json", R"("_speed": 5.0)", R"("_speed": 1000)"}},
                kLevel2,
                2,
                ""}),
    CaseName);

}  // namespace
