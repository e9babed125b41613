/*
 * Checks the rules a run level must keep by writing a small good level, applying text edits that
 * break it, and comparing the messages that come back with the expected ones. Part, Runner and
 * kLevel supply the JSON, GoodFiles gathers it into one set of files, and each RuleCase pairs
 * edits with the starts of the messages they must cause. The fixture writes the edited copy first,
 * then loads or validates it. Data rules must show up in both ways of reading the level, while
 * rules that need the navmesh must show up in validation alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "tests/common/BrokenCopy.h"

using namespace brokencopy;

namespace {

// A level that passes every rule, small enough to read: a 24 x 24 floor, the player and two
// rivals with their spawn points and bases, a spawner whose grid spans x -6..6 and z -4.5..0,
// two car lanes across the field along x, and a profile service with two of everything.
std::string Part(const std::string& name, const std::string& kind) {
  // The order of components and children matters, because expected messages name them by index.
  // The kind component is /components/1 and the switched-off capsule is /components/3. The
  // children before the last one are the variants, which start inactive, and the last child is the
  // highlight with its ParticleEffect. Fancy keeps its MeshRenderer one level down, so the good
  // level also shows that a variant may hold its mesh on a descendant. Cases search for pieces of
  // this text, so a change in spacing or key order here has to be repeated in their edits.
  return R"({"name": ")" + name + R"(", "layer": 6, "components": [{"type": "PartComponent"}, {"type": ")" + kind +
         R"("},
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "CapsuleCollider", "enabled": false}],
  "children": [
    {"name": "Plain", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "Fancy", "active": false, "children": [{"name": "Shell", "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Glow", "components": [{"type": "ParticleEffect"}]}]})";
}

// Builds the player's and the rivals' template from one shape, where just the name and the first
// component differ. That way a case that breaks one template leaves the other as a good example.
std::string Runner(const std::string& name, const std::string& type) {
  // The root carries what a runner needs there: a kinematic RigidBody at /components/1, a solid
  // collider and a NavAgent. The Animator and the PartContainerComponent sit below the root, which
  // the rules allow. Model is /children/0 and has two components, so a component that a case
  // appends to it is reported as /children/0/components/2.
  return R"({"name": ")" + name + R"(", "layer": 1, "components": [{"type": ")" + type + R"("},
    {"type": "RigidBody", "_kinematic": true}, {"type": "CapsuleCollider"}, {"type": "NavAgent"}],
  "children": [{"name": "Model", "components": [{"type": "Animator"}, {"type": "RunnerRig"}],
    "children": [{"name": "Hand", "id": "hand", "components": [{"type": "PartContainerComponent", "_hand": "hand"}]},
      {"name": "Hips"}, {"name": "Spine"}, {"name": "Head"}, {"name": "LeftArm"}, {"name": "RightArm"},
      {"name": "LeftLeg"}, {"name": "RightLeg"}]}]})";
}

// Expected messages point into this array by position: Game is /objects/2, Run 4, Cars 5, the
// bases 6 to 8 and Profiles 10. An object added ahead of these shifts the paths in the cases.
// Objects refer to each other by id, so an id such as "walls" must survive an edit.
// _objectsToSpawn has the player first and then the rivals, and the place in that list is also the
// team: rival 1 starts at S1 and owns the base with _teamIndex 1. Both car lanes start near an
// edge and face inwards along x.
const char* const kLevel = R"({"objects": [
  {"name": "Floor", "components": [{"type": "NavWalkable", "_size": [24, 0.4, 24], "_center": [0, -0.2, 0]}]},
  {"name": "Walls", "id": "walls"},
  {"name": "Game", "components": [{"type": "GameController", "EnemySpawnPoints": ["s0", "s1", "s2"],
    "_objectsToSpawn": ["templates/player.json", "templates/rival.json", "templates/rival.json"],
    "_disableObjectsOnBuild": ["walls", "ui"], "_joy": "joy", "_battleObjects": "battle"}]},
  {"name": "Spawns", "children": [
    {"name": "S0", "id": "s0", "transform": {"position": [0, 0, -9]}},
    {"name": "S1", "id": "s1", "transform": {"position": [-6, 0, 6]}},
    {"name": "S2", "id": "s2", "transform": {"position": [6, 0, 6]}}]},
  {"name": "Run", "id": "run", "children": [
    {"name": "Spawner", "id": "spawner", "components": [{"type": "PartsSpawner", "_head": "templates/head.json",
      "_arm": "templates/arm.json", "_leg": "templates/leg.json", "_positionScale": [1.5, 1.5]}]}]},
  {"name": "Cars", "components": [{"type": "CarSpawner", "_spawnPoints": ["laneA", "laneB"], "_carPrefab": "templates/car.json"}],
   "children": [
    {"name": "LaneA", "id": "laneA", "transform": {"position": [-11, 0, 3], "rotation": [0, 90, 0]}},
    {"name": "LaneB", "id": "laneB", "transform": {"position": [11, 0, -2], "rotation": [0, -90, 0]}}]},
  {"name": "Base0", "transform": {"position": [0, 0, -10]}, "layer": 8, "components": [{"type": "PartsCollector", "_teamIndex": 0, "_progressImage": "bar"},
    {"type": "BoxCollider", "_isTrigger": true}]},
  {"name": "Base1", "transform": {"position": [-8, 0, 8]}, "layer": 8, "components": [{"type": "PartsCollector", "_teamIndex": 1, "_progressImage": "bar"},
    {"type": "BoxCollider", "_isTrigger": true}]},
  {"name": "Base2", "transform": {"position": [8, 0, 8]}, "layer": 8, "components": [{"type": "PartsCollector", "_teamIndex": 2, "_progressImage": "bar"},
    {"type": "BoxCollider", "_isTrigger": true}]},
  {"name": "UI", "id": "ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "id": "bar", "components": [{"type": "UiRect"}, {"type": "Image"}]}]},
  {"name": "Profiles", "components": [{"type": "ProfileController", "_portraits": ["pictures/p1.png", "pictures/p2.png"],
    "_canvasTransform": "ui", "_battleProfilePanel": "panel", "_battleProfilePortrait": "portrait",
    "_battleProfileText": "name", "_hudPrefab": "templates/tag.json"}]},
  {"name": "Joy", "id": "joy"},
  {"name": "Battle", "id": "battle", "active": false},
  {"name": "Panel", "id": "panel", "active": false, "children": [
    {"name": "Portrait", "id": "portrait", "components": [{"type": "UiRect"}, {"type": "Image"}]},
    {"name": "Name", "id": "name", "components": [{"type": "UiRect"}, {"type": "Text"}]}]}
]})";

// Serves as the key of the level in GoodFiles, as the file that most edits change and as the start
// of the level's own messages, so all of them stay in step.
const std::string kScene = "scenes/level02.json";

// Returns a fresh map on each call, so the edits of one test cannot leak into the next. Each
// template that kLevel names has an entry here, as do the two pictures and the nickname list. The
// tag template has a name and no components, which lets one case use it as a runner that fails
// each runner demand at once.
std::map<std::string, std::string> GoodFiles() {
  return {
      {kScene, kLevel},
      {"templates/player.json", Runner("Player", "PlayerController")},
      {"templates/rival.json", Runner("Rival", "EnemyComponent")},
      {"templates/head.json", Part("Head", "HeadComponent")},
      {"templates/arm.json", Part("Arm", "ArmComponent")},
      {"templates/leg.json", Part("Leg", "LegComponent")},
      {"templates/car.json",
       R"({"name": "Car", "components": [{"type": "CarComponent"}, {"type": "BoxCollider", "_isTrigger": true},
        {"type": "RigidBody", "_kinematic": true}], "children": [{"name": "Red", "active": false, "components": [{"type": "MeshRenderer"}]}]})"},
      {"templates/tag.json", R"({"name": "Tag"})"},
      {"pictures/p1.png", "png"},
      {"pictures/p2.png", "png"},
      // Saved with CRLF endings and blank lines: still two names.
      {"resources/NickNames.txt", "Bolt\r\n\r\nGear\r\n\n"},
  };
}

// One row of a test table. An empty errors list means that the level must pass, which guards
// against rules that refuse too much.
struct RuleCase {
  // Becomes the last part of the test's name, so it must be unique within its suite and made of
  // characters GoogleTest accepts there: letters and digits, with no spaces or dashes.
  const char* name;
  // Each edit gives a file, the text to find in it and the replacement. The text to find is copied
  // from the good files, so it must match them character for character.
  std::vector<Edit> edits;
  // Each message begins so: the file, the JSON path and the start of what is wrong.
  std::vector<std::string> errors;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of RuleCase. Without it a failing test would print the parameter as raw bytes rather than by its
// name.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Shared by both suites, which differ in what they expect from Load. GoogleTest makes a new
// fixture for each test, so registry and copy start anew every time. WriteLevel has to run before
// Load or Validate, since both dereference copy, which is empty until then.
class RunSceneRulesTest : public ::testing::TestWithParam<RuleCase> {
 protected:
  // The component types must be registered before a level is read, because the JSON names them by
  // string and both Load and Validate are handed this registry.
  void SetUp() override { game::RegisterAllComponents(registry); }
  void WriteLevel(const std::vector<Edit>& edits) {
    // The good files go in first and the edits are applied on top, so a case states just its
    // difference from a level that passes.
    copy.emplace(GoodFiles());
    copy->Apply(edits);
  }
  std::vector<std::string> Load() { return copy->Load(registry, kScene); }
  std::vector<std::string> Validate() { return copy->Validate(registry, kScene); }

  eng::ComponentRegistry registry;
  // Optional because the copy is built from files that are not ready when the fixture is
  // constructed; emplace creates it in WriteLevel.
  std::optional<BrokenCopy> copy;
};

// Rules on the data: a level that breaks one does not load, and --validate says the same.
class DataRuleTest : public RunSceneRulesTest {};

TEST_P(DataRuleTest, RefusesTheBrokenLevelNamingFileAndPath) {
  // A fatal failure inside a helper ends that helper but not the test that called it. The macro
  // stops the test here, so a level that was not written properly is not judged.
  ASSERT_NO_FATAL_FAILURE(WriteLevel(GetParam().edits));
  ExpectMessages(Load(), GetParam().errors);
  // The same list is used for both calls, so a data rule that was wired into just one of them
  // fails here.
  ExpectMessages(Validate(), GetParam().errors);
}

// Strings at namespace scope are initialised in the order they are defined within a file, so
// kScene has to stay above this line. The path leads to the GameController, which holds the spawn
// lists.
const std::string kGame = kScene + ": /objects/2/components/0";
const std::string kHead = "templates/head.json: ";

// One edit can break several rules, and the case then lists each message. With a third rival the
// level needs 1 + 3 = 4 spawn points and a base for team 3, while portraits and nicknames stop at
// 2. The spawn point moved to (-5, 1) is one unit from the part at (-6, 0) on both axes, so
// sqrt(2) = 1.41 apart. A lane turned to 180 degrees is 90 off the x axis and refused, while -94
// is 4 off and accepted. The template that brings a second CarSpawner is inserted at /objects/5
// and pushes the old one to 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataRuleTest,
    ::testing::Values(
        RuleCase{"TheGoodLevel", {}, {}},
        RuleCase{
            "ThreeRivals",
            {{kScene, R"("templates/rival.json", "templates/rival.json"])",
              R"("templates/rival.json", "templates/rival.json", "templates/rival.json"])"}},
            {kGame + "/_objectsToSpawn: at most 2 rivals, found 3",
             kGame + "/EnemySpawnPoints: holds 3 spawn points, the level needs exactly 4",
             kGame + ": no base for team 3 (rival 3)",
             kScene +
                 ": /objects/10/components/0/_portraits: holds 2 portraits, each of the level's 3 rivals gets its own",
             kScene + ": /objects/10/components/0: resources/NickNames.txt holds 2 nicknames"}},
        RuleCase{
            "ThePlayerNotFirst",
            {{kScene, R"(["templates/player.json", "templates/rival.json")",
              R"(["templates/rival.json", "templates/player.json")"}},
            {kGame +
                 "/_objectsToSpawn/0: the first runner is the player's: 'templates/rival.json' has no PlayerController",
             kGame + "/_objectsToSpawn/1: a second player's runner: 'templates/player.json'"}},
        RuleCase{"ARunnerThatIsNoRival",
                 {{kScene, R"("templates/rival.json"])", R"("templates/tag.json"])"}},
                 {kGame + "/_objectsToSpawn/2: 'templates/tag.json' has no EnemyComponent on its root",
                  kGame + "/EnemySpawnPoints: holds 3 spawn points, the level needs exactly 2",
                  "templates/tag.json: /: a runner needs a RigidBody on its root",
                  "templates/tag.json: /: a runner needs a solid collider on its root",
                  "templates/tag.json: /: a runner needs a NavAgent on its root",
                  "templates/tag.json: /: a runner needs a PartContainerComponent on it or below it",
                  "templates/tag.json: /: a runner needs an Animator on it or below it"}},
        RuleCase{"TwoBasesForOneTeamAndNoneForAnother",
                 {{kScene, R"("_teamIndex": 2)", R"("_teamIndex": 1)"}},
                 {kScene + ": /objects/8/components/0/_teamIndex: a second base for team 1 (the first is at "
                           "/objects/7/components/0)",
                  kGame + ": no base for team 2 (rival 2): add a PartsCollector with _teamIndex 2"}},
        RuleCase{
            "ASpawnPointWithinReachOfTheGrid",
            {{kScene, "[-6, 0, 6]", "[-5, 0, 1]"}},
            {kGame +
             "/EnemySpawnPoints/1: spawn point 'S1' at (x -5, z 1) is 1.41 units from field part 1 at (x -6, z 0)"}},
        RuleCase{
            "ACarLaneAlongZ",
            {{kScene, "[0, -90, 0]", "[0, 180, 0]"}},
            {kScene + ": /objects/5/components/0/_spawnPoints/1: car lane 'LaneB' heads 90 degrees off the x axis"}},
        RuleCase{
            "ACarLaneAlongZThatATemplateBrings",
            {{kScene, R"({"name": "Cars", "components")",
              R"({"template": "templates/traffic.json"}, {"name": "Old", "components")"},
             {"templates/traffic.json", "",
              R"({"name": "Traffic", "components": [{"type": "CarSpawner", "_spawnPoints": ["a", "b"],
                     "_carPrefab": "templates/car.json"}], "children": [{"name": "A", "id": "a", "transform": {"rotation": [0, 90, 0]}},
                     {"name": "B", "id": "b", "transform": {"rotation": [0, 0, 0]}}]})"}},
            {kScene +
                 ": /objects/6/components/0: a second CarSpawner: a scene holds one CarSpawner, and the first is at "
                 "/objects/5 (from templates/traffic.json: /components/0)",
             kScene +
                 ": /objects/5: CarSpawner._spawnPoints[1] (from templates/traffic.json: /components/0): car lane 'B' "
                 "heads 90 degrees off the x axis"}},
        RuleCase{"ACarLaneAFewDegreesOffXIsFine", {{kScene, "[0, -90, 0]", "[0, -94, 0]"}}, {}},
        RuleCase{
            "APartWithoutItsLayerAndTrigger",
            {{"templates/head.json", Part("Head", "HeadComponent"),
              R"({"name": "Head", "components": [{"type": "PartComponent"}, {"type": "HeadComponent"}, {"type": "SphereCollider"},
                     {"type": "CapsuleCollider", "enabled": false}], "children": [{"name": "V", "active": false, "components": [{"type": "MeshRenderer"}]},
                     {"name": "Glow", "components": [{"type": "ParticleEffect"}]}]})"}},
            {kHead + "/: a part needs a trigger SphereCollider on its root",
             kHead + "/: the root is on layer 0: runners and the board's pick ray find parts on layer 6"}},
        RuleCase{"APartWithTheWrongKindAndItsCapsuleOn",
                 {{"templates/arm.json", R"({"type": "ArmComponent"})", R"({"type": "HeadComponent"})"},
                  {"templates/arm.json", R"({"type": "CapsuleCollider", "enabled": false})",
                   R"({"type": "CapsuleCollider"})"}},
                 {"templates/arm.json: /components/1: HeadComponent on a part that must be ArmComponent",
                  "templates/arm.json: /: a part needs its kind component on its root: ArmComponent (the "
                  "PartsSpawner's _arm)",
                  "templates/arm.json: /components/3: the solid CapsuleCollider must start switched off"}},
        RuleCase{
            "APartsVariantsAndHighlightOutOfPlace",
            {{"templates/leg.json", R"({"name": "Plain", "active": false, "components": [{"type": "MeshRenderer"}]})",
              R"({"name": "Plain", "components": [{"type": "MeshRenderer"}]})"},
             {"templates/leg.json", R"("children": [{"name": "Shell", "components": [{"type": "MeshRenderer"}]}])",
              R"("children": [])"},
             {"templates/leg.json", R"({"name": "Glow", "components": [{"type": "ParticleEffect"}]})",
              R"({"name": "Glow"})"},
             {"templates/leg.json", R"({"type": "PartComponent"})",
              R"({"type": "PartComponent"}, {"type": "ParticleEffect"})"}},
            {"templates/leg.json: /: the highlight ParticleEffect belongs on the last child, not the root",
             "templates/leg.json: /children/0: variant 0 must start hidden",
             "templates/leg.json: /children/1: variant 1 holds no MeshRenderer",
             "templates/leg.json: /children/2: the last child is the highlight"}},
        RuleCase{"RunnersWithLooseBodiesAndColliders",
                 {{"templates/player.json", R"("_kinematic": true)", R"("_kinematic": false)"},
                  {"templates/rival.json", R"({"type": "CapsuleCollider"}, {"type": "NavAgent"}])",
                   R"({"type": "SphereCollider", "_isTrigger": true}, {"type": "NavAgent"}])"},
                  {"templates/rival.json", R"({"type": "RunnerRig"}])",
                   R"({"type": "RunnerRig"}, {"type": "CapsuleCollider"}])"}},
                 {"templates/player.json: /components/1: a runner's RigidBody must be kinematic",
                  "templates/rival.json: /: a runner needs a solid collider on its root",
                  "templates/rival.json: /children/0/components/2: a CapsuleCollider below the runner's root"}},
        RuleCase{
            "ACarWithoutItsTriggerAndWithPartsBelow",
            {{"templates/car.json", R"("_isTrigger": true)", R"("_isTrigger": false)"},
             {"templates/car.json", R"("components": [{"type": "MeshRenderer"}])",
              R"("components": [{"type": "MeshRenderer"}, {"type": "SphereCollider"}, {"type": "CarComponent"}])"}},
            {"templates/car.json: /: a car needs a trigger collider on its root",
             "templates/car.json: /children/0/components/1: a SphereCollider below the car's root",
             "templates/car.json: /children/0/components/2: a CarComponent below the car's root"}},
        RuleCase{
            "TooFewPortraitsAndNicknames",
            {{kScene, R"(["pictures/p1.png", "pictures/p2.png"])", R"(["pictures/p1.png"])"},
             {"resources/NickNames.txt", "", "Bolt\r\n\r\n\n"}},
            {kScene +
                 ": /objects/10/components/0/_portraits: holds 1 portrait, each of the level's 2 rivals gets its own",
             kScene +
                 ": /objects/10/components/0: resources/NickNames.txt holds 1 nickname, each of the level's 2 rivals"}},
        RuleCase{"NoNicknamesAtAll",
                 {{"resources/NickNames.txt", "", ""}},
                 {kScene + ": /objects/10/components/0: cannot read the nicknames 'NickNames'"}},
        RuleCase{"ATutorialWithEmptyPools",
                 {{kScene, R"(["s0", "s1", "s2"])", R"(["s0"], "IsTutorial": true)"},
                  // A tutorial plays the runner its scene holds and fetches parts placed by hand.
                  {kScene, R"("_hudPrefab": "templates/tag.json"}]})",
                   R"("_hudPrefab": "templates/tag.json"}]},
                   {"template": "templates/player.json"},
                   {"template": "templates/arm.json", "transform": {"position": [-4, 0.5, -3]}},
                   {"template": "templates/arm.json", "transform": {"position": [-2, 0.5, -3]}},
                   {"template": "templates/leg.json", "transform": {"position": [0, 0.5, -3]}},
                   {"template": "templates/leg.json", "transform": {"position": [2, 0.5, -3]}},
                   {"template": "templates/head.json", "transform": {"position": [4, 0.5, -3]}})"},
                  {kScene, R"(["pictures/p1.png", "pictures/p2.png"])", "[]"},
                  {"resources/NickNames.txt", "", "\r\n"}},
                 {kScene + ": /objects/10/components/0/_portraits: holds 0 portraits, the opponent and the results "
                           "need at least one",
                  kScene + ": /objects/10/components/0: resources/NickNames.txt holds 0 nicknames"}},
        RuleCase{
            "BuildingHidesTheSpawnerOrWhatHoldsIt",
            {{kScene, R"(["walls", "ui"])", R"(["walls", "spawner", "ui", "run"])"}},
            {kGame + "/_disableObjectsOnBuild/1: hides 'Spawner', which holds the PartsSpawner, when building starts",
             kGame +
                 "/_disableObjectsOnBuild/3: hides 'Run', above the PartsSpawner's 'Spawner', when building starts"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The rule on the built level: it needs the navmesh, so a load does not run it and the
// level loads; --validate builds the level and refuses it.
class ReachRuleTest : public RunSceneRulesTest {};

// Pins down when the rule runs as well as what it says. If the reach check moved into loading, the
// broken levels would fail at the first expectation; if validation stopped building the level,
// they would fail at the second.
TEST_P(ReachRuleTest, OnlyValidateRefusesTheLevelNamingFileAndPath) {
  ASSERT_NO_FATAL_FAILURE(WriteLevel(GetParam().edits));
  // Even the broken levels must load without a message, which also proves that the edits break no
  // data rule by accident.
  ExpectMessages(Load(), {});
  ExpectMessages(Validate(), GetParam().errors);
}

// Four walls around the point, just past a runner's reach of it.
std::string WalledIn(float x, float z) {
  // Collects the walls as the inside of a JSON array, so each one after the first is preceded by a
  // comma.
  std::string walls;
  const float d = 2.5f;
  // The first two walls stand left and right of the point, the last two in front of and behind it.
  // For (-8, 8) the centres are (-10.5, 8), (-5.5, 8), (-8, 5.5) and (-8, 10.5). Each wall is 1
  // thick, so the open pocket runs from x -10 to -6 and z 6 to 10, and the spawn point at (-6, 6)
  // lies on its inner corner.
  const std::pair<float, float> at[] = {{x - d, z}, {x + d, z}, {x, z - d}, {x, z + d}};
  for (std::size_t i = 0; i < 4; ++i) {
    // Walls moved away from the point along z have to run along x to close the ring.
    const bool alongX = i >= 2;
    // A length of 6 reaches 3 units each way from the middle, exactly as far as the outer faces of
    // the neighbouring walls at 2.5 + 0.5. The corners therefore overlap and leave no gap.
    // std::to_string writes plain decimals such as -10.500000, which JSON accepts as numbers.
    walls += std::string(i ? ", " : "") + R"({"name": "W", "transform": {"position": [)" + std::to_string(at[i].first) +
             ", 0, " + std::to_string(at[i].second) + R"(]}, "components": [{"type": "NavObstacle", "_size": [)" +
             (alongX ? "6, 2, 1" : "1, 2, 6") + "]}]}";
  }
  // Keeps the name and the id of the object it replaces, because _disableObjectsOnBuild refers to
  // "walls". The four walls are children of that one object, so the top-level indices in the
  // expected paths do not move.
  return R"({"name": "Walls", "id": "walls", "children": [)" + walls + "]}";
}

// The floor reaches 12 units from the centre each way. Stretching the grid's x scale from 1.5 to
// 3.5 moves the outer parts from 4 * 1.5 = 6 to 4 * 3.5 = 14, past the edge, so parts 1, 5, 6 and
// 10 are named and the inner ones are not. A player's spawn point at z -20 is likewise off the
// floor, and just that one message is expected. Without any floor a single message about the
// missing navmesh stands in for one about each point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReachRuleTest,
    ::testing::Values(
        RuleCase{"TheGoodLevel", {}, {}},
        // The rival's spawn point at (-6, 6) is shut in with its base.
        RuleCase{
            "AWalledInBase",
            {{kScene, R"({"name": "Walls", "id": "walls"})", WalledIn(-8, 8)}},
            {kGame + "/EnemySpawnPoints/1: the spawn point 'S1' of rival 1 at (x -6, z 6) cannot be reached over the "
                     "navmesh",
             kScene +
                 ": /objects/7/components/0: the base of team 1 at (x -8, z 8) cannot be reached over the navmesh"}},
        RuleCase{"AGridPastTheFloor",
                 {{kScene, "[1.5, 1.5]", "[3.5, 1.5]"}},
                 {kScene + ": /objects/4/children/0/components/0/_positionScale: field part 1 at (x -14, z 0) lies off "
                           "the navmesh",
                  kScene + ": /objects/4/children/0/components/0/_positionScale: field part 5 at (x 14, z 0) lies off "
                           "the navmesh",
                  kScene + ": /objects/4/children/0/components/0/_positionScale: field part 6 at (x -14, z -3) lies "
                           "off the navmesh",
                  kScene + ": /objects/4/children/0/components/0/_positionScale: field part 10 at (x 14, z -3) lies "
                           "off the navmesh"}},
        RuleCase{"APlayerSpawnOffTheFloor",
                 {{kScene, "[0, 0, -9]", "[0, 0, -20]"}},
                 {kGame + "/EnemySpawnPoints/0: the player's spawn point 'S0' at (x 0, z -20) is not on the navmesh"}},
        RuleCase{
            "NoFloor",
            {{kScene, R"("components": [{"type": "NavWalkable", "_size": [24, 0.4, 24], "_center": [0, -0.2, 0]}])",
              R"("components": [])"}},
            {kGame + ": the level has no navmesh to run on"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
