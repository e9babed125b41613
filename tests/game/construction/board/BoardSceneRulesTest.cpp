/*
 * Builds a small level in memory, breaks it with text edits and checks the messages the board's
 * rules give for it. kLevel and three part templates form a level that satisfies the rules; a
 * RuleCase lists the edits and the message beginnings to expect. The shared fixture applies the
 * edits in SetUp, before the test body loads or validates the scene. Two suites split the rules:
 * in one, loading and validating both refuse the level; in the other, loading passes and
 * validating complains.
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

// A board that passes every rule: on the player's base at z -10, five joints in a row over a
// drag surface, the construction camera 5 up and 4 back from the base, and the spawner's parts.
std::string Part(const std::string& name, const std::string& kind) {
  return R"({"name": ")" + name + R"(", "layer": 6, "components": [{"type": "PartComponent"}, {"type": ")" + kind +
         R"("},
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "CapsuleCollider", "enabled": false}],
  "children": [
    {"name": "Plain", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "Glow", "components": [{"type": "ParticleEffect"}]}]})";
}

// std::to_string writes six decimals, so x = -2 appears as -2.000000. Edits that search for a
// joint's position must spell it that way.
std::string Joint(const std::string& id, float x) {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "transform": {"position": [)" + std::to_string(x) +
         R"(, 0.4, -0.5]}, "components": [{"type": "MeshRenderer"}]})";
}

// The edits find their place by exact text, so spacing and key order matter here as much as the
// values. The joints are the first children of Base0, in the same order as _joints, with Surface
// after them; the order rules compare those two lists.
const std::string kLevel = R"({"objects": [
  {"name": "Spawner", "components": [{"type": "PartsSpawner", "_head": "templates/head.json", "_arm": "templates/arm.json",
    "_leg": "templates/leg.json"}]},
  {"name": "Base0", "transform": {"position": [0, 0, -10]}, "components": [
    {"type": "PartsCollector", "_teamIndex": 0, "_progressImage": "bar"},
    {"type": "ConstructorManager", "_joints": ["arm0", "arm1", "leg0", "leg1", "head"]}],
   "children": [)" + Joint("arm0", -2) +
                           ", " + Joint("arm1", -1) + ", " + Joint("leg0", 0) + ", " + Joint("leg1", 1) + ", " +
                           Joint("head", 2) + R"(,
    {"name": "Surface", "layer": 9, "transform": {"position": [0, 0.25, 0]}, "components": [{"type": "BoxCollider", "_size": [6, 0.1, 4]}]}]},
  {"name": "Base1", "transform": {"position": [0, 0, 10]}, "components": [{"type": "PartsCollector", "_teamIndex": 1, "_progressImage": "bar"}]},
  {"name": "MainCamera", "components": [{"type": "ConstructorCamera", "_offsetFromConstructor": [0, 5, -4], "_rotation": [50, 0, 0]}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [{"name": "Bar", "id": "bar", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}
]})";

const std::string kScene = "scenes/level02.json";
// A path by position: the ConstructorManager is the second component of the second object in
// kLevel. Putting an object before Base0, or a component before the manager, changes the path in
// the expected messages.
const std::string kBoard = kScene + ": /objects/1/components/1";

struct RuleCase {
  const char* name;
  std::vector<Edit> edits;
  std::vector<std::string> errors;  // each message begins so
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class BoardRulesTest : public ::testing::TestWithParam<RuleCase> {
 protected:
  void SetUp() override {
    game::RegisterAllComponents(registry);
    copy.emplace(std::map<std::string, std::string>{
        {kScene, kLevel},
        {"templates/head.json", Part("Head", "HeadComponent")},
        {"templates/arm.json", Part("Arm", "ArmComponent")},
        {"templates/leg.json", Part("Leg", "LegComponent")},
    });
    // Stops SetUp when an edit fails fatally; GoogleTest then skips the test body, so a case is
    // not judged on a level that was never broken.
    ASSERT_NO_FATAL_FAILURE(copy->Apply(GetParam().edits));
  }
  std::vector<std::string> Load() { return copy->Load(registry, kScene); }
  std::vector<std::string> Validate() { return copy->Validate(registry, kScene); }

  eng::ComponentRegistry registry;
  std::optional<BrokenCopy> copy;
};

// Rules on the data: the level does not load, and --validate says the same.
class BoardDataRuleTest : public BoardRulesTest {};

// The name in brackets after a joint's number is the role of that place in _joints, not the id
// listed there: with arm0 and arm1 swapped, place 0 holds arm1 and its message still says joint 0
// (arm0).
TEST_P(BoardDataRuleTest, RefusesTheBrokenBoardNamingFileAndPath) {
  ExpectMessages(Load(), GetParam().errors);
  ExpectMessages(Validate(), GetParam().errors);
}

// TheGoodBoard shows that the unedited level passes, so the other messages come from the edits.
// OnARivalsBase gives Base0 team 2, not 1, so its two edits never leave both bases with the same
// number. The distances run from the camera's end position, the base plus _offsetFromConstructor.
// For [0, 9, -7] that is (0, 9, -17), and the joints at (x, 0.4, -10.5) lie 10.78 to 10.96 away.
// Odd sits at the origin, 14.87 from (0, 5, -14).
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardDataRuleTest,
    ::testing::Values(
        RuleCase{"TheGoodBoard", {}, {}},
        RuleCase{"OnARivalsBase",
                 {{kScene, R"("_teamIndex": 0)", R"("_teamIndex": 2)"},
                  {kScene, R"("_teamIndex": 1)", R"("_teamIndex": 0)"}},
                 {kBoard + ": the board must sit on the player's base"}},
        RuleCase{
            "NoCamera",
            {{kScene, R"({"type": "ConstructorCamera", "_offsetFromConstructor": [0, 5, -4], "_rotation": [50, 0, 0]})",
              ""}},
            {kBoard + ": no ConstructorCamera in the level"}},
        RuleCase{"FourJoints",
                 {{kScene, R"(["arm0", "arm1", "leg0", "leg1", "head"])", R"(["arm0", "arm1", "leg0", "leg1"])"}},
                 {kBoard + "/_joints: expects 5 joints (arm0, arm1, leg0, leg1, head), got 4"}},
        RuleCase{
            "JointsOutOfOrder",
            {{kScene, R"(["arm0", "arm1", "leg0", "leg1", "head"])", R"(["arm1", "arm0", "leg0", "leg1", "head"])"}},
            {kBoard + "/_joints/0: joint 0 (arm0) must be child 0 of the board's object 'Base0'",
             kBoard + "/_joints/1: joint 1 (arm1) must be child 1"}},
        RuleCase{"AnotherChildBeforeTheJoints",
                 {{kScene, R"("children": [{"name": "arm0")", R"("children": [{"name": "Rim"}, {"name": "arm0")"}},
                 {kBoard + "/_joints/0: joint 0 (arm0) must be child 0",
                  kBoard + "/_joints/1: joint 1 (arm1) must be child 1",
                  kBoard + "/_joints/2: joint 2 (leg0) must be child 2",
                  kBoard + "/_joints/3: joint 3 (leg1) must be child 3",
                  kBoard + "/_joints/4: joint 4 (head) must be child 4"}},
        RuleCase{"AJointFromElsewhere",
                 {{kScene, R"({"name": "Bar", "id": "bar",)",
                   R"({"name": "Odd", "id": "odd"}, {"name": "Bar", "id": "bar",)"},
                  {kScene, R"("leg1", "head"])", R"("leg1", "odd"])"}},
                 {kBoard + "/_joints/4: joint 4 (head) must be child 4 of the board's object 'Base0'",
                  kBoard + "/_joints/4: joint 'Odd' has no MeshRenderer of its own",
                  kBoard + "/_joints/4: joint 'Odd' is 14."}},
        RuleCase{"AJointWithAChildAndNoMarker",
                 {{kScene, R"([-2.000000, 0.4, -0.5]}, "components": [{"type": "MeshRenderer"}]})",
                   R"([-2.000000, 0.4, -0.5]}, "children": [{"name": "Bolt"}]})"}},
                 {kBoard + "/_joints/0: joint 'arm0' has children",
                  kBoard + "/_joints/0: joint 'arm0' has no MeshRenderer"}},
        RuleCase{"TheCameraTooFarFromTheJoints",
                 {{kScene, "[0, 5, -4]", "[0, 9, -7]"}},
                 {kBoard + "/_joints/0: joint 'arm0' is 10.", kBoard + "/_joints/1: joint 'arm1' is 10.",
                  kBoard + "/_joints/2: joint 'leg0' is 10.", kBoard + "/_joints/3: joint 'leg1' is 10.",
                  kBoard + "/_joints/4: joint 'head' is 10."}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Rules on the built board: a load does not run them; --validate builds the level and refuses it.
class BoardBuiltRuleTest : public BoardRulesTest {};

TEST_P(BoardBuiltRuleTest, OnlyValidateRefusesTheBoardNamingFileAndPath) {
  // The load must stay silent for the broken cases too; a rule moved from the built board to the
  // data would fail here.
  ExpectMessages(Load(), {});
  ExpectMessages(Validate(), GetParam().errors);
}

// With the surface on layer 0 the finger's ray no longer finds it, so five messages follow. The
// raised joint is measured along the ray, not straight down: from (0, 5, -14) through (2, 1.2,
// -10.5) the ray meets the surface's top, near y 0.3, about 1.3 units past the joint, which is
// only 0.9 above it. In the last case the joints are 9.26 to 9.48 from the camera, so the distance
// rule on the data lets them pass and the part row alone fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardBuiltRuleTest,
    ::testing::Values(
        RuleCase{"TheGoodBoard", {}, {}},
        RuleCase{
            "NoDragSurface",
            {{kScene, R"({"name": "Surface", "layer": 9,)", R"({"name": "Surface", "layer": 0,)"}},
            {kBoard +
                 "/_joints/0: the finger's ray from the construction camera through joint 'arm0' meets no drag surface",
             kBoard + "/_joints/1: the finger's ray", kBoard + "/_joints/2: the finger's ray",
             kBoard + "/_joints/3: the finger's ray", kBoard + "/_joints/4: the finger's ray"}},
        RuleCase{"AJointHighOverTheSurface",
                 {{kScene, R"("head", "transform": {"position": [2.000000, 0.4, -0.5]})",
                   R"("head", "transform": {"position": [2, 1.2, -0.5]})"}},
                 {kBoard + "/_joints/4: joint 'head' is 1."}},
        // The joints within reach, the base's row (1.5 behind them) past it.
        RuleCase{"TheRowPastThePickRay",
                 {{kScene, "[0, 5, -4]", "[0, 7, -7]"}},
                 {kBoard + ": the pick ray from the construction camera does not find a delivered head "
                           "(templates/head.json) at place 1, 2, 3, 4, 5",
                  kBoard + ": the pick ray from the construction camera does not find a delivered arm",
                  kBoard + ": the pick ray from the construction camera does not find a delivered leg"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
