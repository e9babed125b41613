// Data that would leave the tutorial stuck (a run that never ends, pointers frozen through the
// board and the battle) or play it where it cannot work is refused at load and by --validate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "tests/common/BrokenCopy.h"

using namespace brokencopy;

namespace {

const std::string kTutorial = "scenes/level01.json";
const std::string kLevelTwo = "scenes/level02.json";

// A field part placed by hand, as the shipped tutorial places its own.
std::string FieldPart(const std::string& id, float x) {
  // The id repeats the name, so a test can list the part in _parts by the same word.
  // std::to_string writes six decimals: 2.0f becomes 2.000000, which is a valid JSON number.
  return R"({"template": "templates/parts/leg.json", "name": ")" + id + R"(", "id": ")" + id +
         R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 0.5, -2.0], "scale": 0.75}})";
}
// This and the next three strings quote the shipped level as it is written, spacing included,
// because the edits below use them as the text to look for. Change the level's text and these must
// follow.
const std::string kHomeLeg1 =
    R"({"template": "templates/parts/leg.json", "name": "HomeLeg1", "transform": {"position": [0.42, 0.5, 1.5], "scale": 0.75}})";
// Starts inside the part's object but ends with its closing brace, so text added after it, such as
// a comma and another object, becomes the next item of the same list.
const std::string kLastFieldPart =
    R"("id": "tutorialPart2", "transform": {"position": [-1.5, 0.5, 0.5], "scale": 0.75}})";
const std::string kPartsList = R"("_parts": ["tutorialPart0", "tutorialPart1", "tutorialPart2"])";
const std::string kPointerList = R"("_pointers": ["pointer0", "pointer1"])";

using RuleCase = LoadCase;
// Adds nothing to LoadCaseTest. It only gives these cases a suite name of their own.
class TutorialRulesTest : public LoadCaseTest {};

// Load and Validate must both give the case's messages. A case with no errors listed expects
// silence from both.
TEST_P(TutorialRulesTest, RefusesTheBrokenLevelNamingFileAndPath) {
  // Every case edits a copy of its own, so no edit reaches the shipped files or another case.
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  ASSERT_NO_FATAL_FAILURE(copy.Apply(GetParam().edits));
  ExpectMessages(copy.Load(registry, GetParam().scene), GetParam().errors);
  ExpectMessages(copy.Validate(registry, GetParam().scene), GetParam().errors);
}

const std::string kBase = kTutorial + ": /objects/0/objects/base0";
const std::string kGame = kTutorial + ": /objects/0/components/0";
// The number is the object's place in the scene's list, so it holds only while no edit puts an
// object ahead of the tutorial's. The rival case does insert one, and names its path in full.
const std::string kTutor = kTutorial + ": /objects/3/components/0";

// Each edit names a file, the text to find and the text to put in its place. The first case has no
// edits and no errors, which shows that the messages of the others come from their edits. The
// counts start from 2 parts at home and 3 on the field. Writing one home leg four times makes 2 -
// 1 + 4 = 5 at home. Hiding one field part leaves 2 where 3 are needed. The repeated-entry case
// keeps its list at three items, so the rule about the list's length stays quiet and only the bad
// entries are named.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialRulesTest,
    ::testing::Values(
        RuleCase{"TheShippedTutorial", kTutorial, {}, {}},
        RuleCase{
            "FivePartsAlreadyHome",
            kTutorial,
            {{kTutorial, kHomeLeg1, kHomeLeg1 + ", " + kHomeLeg1 + ", " + kHomeLeg1 + ", " + kHomeLeg1}},
            {kBase + ": PartsCollector (from templates/level.json: /children/11/children/0/components/1): holds 5 "
                     "parts at the start: the run ends on the delivery that brings the player's base to exactly 5"}},
        RuleCase{"TooFewPartsOnTheField",
                 kTutorial,
                 {{kTutorial, R"(, "id": "tutorialPart2")", R"(, "id": "tutorialPart2", "active": false)"}},
                 {kGame + "/IsTutorial: the tutorial spawns no parts, and its field holds 2 parts to pick up where the "
                          "run needs 3 (5 less the 2 parts under the player's base)",
                  kTutor + "/_parts/2: names 'TutorialHead', which is no part a runner can pick up"}},
        RuleCase{
            "AFourthEntryForThreeDeliveries",
            kTutorial,
            {{kTutorial, kLastFieldPart, kLastFieldPart + ", " + FieldPart("extraPart", 2.0f)},
             {kTutorial, kPartsList, R"("_parts": ["tutorialPart0", "tutorialPart1", "tutorialPart2", "extraPart"])"}},
            {kTutor +
             "/_parts: holds 4 parts, the tutorial needs exactly 3 (5 less the 2 parts under the player's base)"}},
        RuleCase{"EntriesThatAreNeverDelivered",
                 kTutorial,
                 {{kTutorial, kPartsList, R"("_parts": ["tutorialPart0", "tutorialPart0", "player"])"}},
                 {kTutor + "/_parts/1: names 'TutorialArm0' again (first at item 0): one delivery takes one entry away",
                  kTutor + "/_parts/2: names 'Player', which is no part a runner can pick up"}},
        RuleCase{"APointerOutsideTheController",
                 kTutorial,
                 {{kTutorial, kPointerList, R"("_pointers": ["pointer0", "player", null])"}},
                 {kTutor + "/_pointers/1: pointer 'Player' is not below the TutorialController's object 'Tutorial'",
                  kTutor + "/_pointers/2: an empty entry is not below the TutorialController's object 'Tutorial'"}},
        RuleCase{"NoRunnerInTheScene",
                 kTutorial,
                 {{kTutorial, R"("name": "Player", "id": "player")",
                   R"("name": "Player", "id": "player", "active": false)"}},
                 {kGame + "/IsTutorial: a tutorial creates no runner: it plays the player's runner its scene holds, "
                          "and this scene holds none shown"}},
        RuleCase{
            "ARivalInTheScene",
            kTutorial,
            {{kTutorial, R"({"template": "templates/player.json")",
              R"({"template": "templates/rival_red.json", "transform": {"position": [3, 0, 6]}}, {"template": "templates/player.json")"}},
            {kTutorial + ": /objects/1: EnemyComponent (from templates/rival.json: /components/0): a rival runner in "
                         "the tutorial"}},
        RuleCase{"NoSpawnPointForTheRunner",
                 kTutorial,
                 {{kTutorial, R"("EnemySpawnPoints": ["run/spawn0"])", R"("EnemySpawnPoints": [null])"}},
                 {kGame + "/EnemySpawnPoints/0: an empty entry: team 0 starts here"}},
        RuleCase{"ATutorialControllerOutsideTheTutorial",
                 kLevelTwo,
                 {{kLevelTwo, R"("objects": [)",
                   R"("objects": [
                      {"name": "Tutorial", "components": [{"type": "TutorialController",
                        "_partsCollectorTransform": "run/base0", "_playerTransform": "run/spawn0"}]},)"}},
                 {kLevelTwo + ": /objects/0/components/0: a TutorialController in a level that is no tutorial (no "
                              "GameController with IsTutorial set)"}},
        RuleCase{
            "IsTutorialInAnotherLevel",
            kLevelTwo,
            {{kLevelTwo, R"("id": "run",)",
              R"("id": "run", "components": [{"type": "GameController", "IsTutorial": true}],)"}},
            {kLevelTwo + ": /objects/0/components/0/EnemySpawnPoints: holds 2 spawn points, the level needs exactly 1",
             kLevelTwo + ": /objects/0/components/0/IsTutorial: the tutorial spawns no parts, and its field holds 0 "
                         "parts to pick up where the run needs 5",
             kLevelTwo + ": /objects/0/components/0/IsTutorial: set in build index 2: only build index 1 "
                         "(scenes/level01.json), the first level a new player plays, is the tutorial",
             kLevelTwo + ": /objects/0/components/0/IsTutorial: a tutorial creates no runner"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Only the built level tells whether the runner can get to a part: a load passes it, and
// --validate, which bakes the navmesh, refuses it.
TEST(TutorialBuiltRulesTest, APartTheRunnerCannotReachIsRefusedByValidate) {
  // This test has no LoadCaseTest behind it, so it fills its own registry before any scene is
  // read.
  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  // Only x changes, from -1.5 to -30. The part keeps its id and its place in the list, so every
  // rule about counts and names still holds and reach is the one thing wrong.
  ASSERT_NO_FATAL_FAILURE(
      copy.Apply({{kTutorial, R"("position": [-1.5, 0.5, 0.5])", R"("position": [-30, 0.5, 0.5])"}}));
  ExpectMessages(copy.Load(registry, kTutorial), {});
  // The moved part is tutorialPart2, the third item of _parts, hence index 2 in the path.
  ExpectMessages(
      copy.Validate(registry, kTutorial),
      {kTutor + "/_parts/2: 'TutorialHead' at (x -30, z 0.5) lies off the navmesh (in a wall or past the floor): the "
                "runner could never fetch it"});
}

}  // namespace
