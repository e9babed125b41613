/*
 * Tests how scenes are checked: required references, rules run on a scene's data, rules run on a
 * scene that has been built, and the refusal of names registered twice. Each test writes small
 * JSON assets into a fresh directory, adds its rules to the fixture's registry, and then runs
 * either DataLoader::LoadScene through Load or ValidateData over the scenes named in build.json.
 * Assets and rules must be in place before that call. Whole message lists are compared, so the
 * order, the pointer and the wording of each message are part of what is checked, and an extra
 * message fails a test as surely as a lost one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataValidator.h"
#include "engine/data/SceneRules.h"
#include "tests/engine/data/TempAssets.h"
#include "tests/engine/data/TestComponents.h"

using namespace eng;
using namespace datatest;

namespace datatest {
// Declared in datatest rather than in the unnamed namespace below, because the last test expects
// the messages to spell it datatest::Unregistered.
class Unregistered : public Component {};  // a type no registry here knows
}  // namespace datatest

namespace {

// GoogleTest builds a new fixture for each test, so rules added to the registry in one test do not
// reach another. Load goes through the loader; tests that need several scenes or built-scene rules
// write build.json and call ValidateData themselves.
class SceneRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents(registry);
    // Must come before the first Write, which resolves its path against root.
    root = FreshDir("assets");
    // Gives the _spawn fields of the holders below a template that exists, so those cases fail
    // only for the reference they are about.
    Write("templates/spark.json", R"({"name": "Spark"})");
  }
  // Writing a path again replaces its text. Load depends on this for level03.json, and the board
  // test for its template.
  void Write(const std::string& rel, const std::string& text) { WriteFile(root / rel, text); }
  // Loads scenes/level03.json as the game would; the messages, or none when it loads.
  std::vector<std::string> Load(const std::string& scene) {
    Write("scenes/level03.json", scene);
    // A new loader for each call, so a template rewritten between two Loads is read afresh.
    DataLoader loader(root, registry);
    std::vector<std::string> errors;
    const bool loaded = loader.LoadScene("scenes/level03.json", errors).has_value();
    // Holds for each Load: a scene comes back exactly when there are no messages. A refusal
    // without a reason, or a scene returned along with errors, fails the test here.
    EXPECT_EQ(loaded, errors.empty());
    return errors;
  }

  // Filled by SetUp. A test adds its own rules before it loads or validates, since the loader is
  // handed the registry at that time.
  ComponentRegistry registry;

  // Top of this test's asset tree; paths in the JSON and in the messages are relative to it.
  std::filesystem::path root;
};

// A marker to point at, then the holder under test.
std::string WithMarker(const std::string& holder) {
  // The marker takes index 0, so the holder is /objects/1 in the expected pointers. Its id "m" is
  // what the holder's _target and _marker name.
  return R"({"objects": [{"name": "m", "id": "m", "components": [{"type": "Marker"}]}, )" + holder + "]}";
}

// One row of the table below. templates maps a path to its JSON text, and errors lists the
// messages in the order they are reported; an empty list means the scene must load.
struct RequiredCase {
  const char* name;
  std::map<std::string, std::string> templates;
  std::string scene;
  std::vector<std::string> errors;
};
// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// bytes of the struct.
void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's files and registry with the table's parameter, so each row starts from a
// fresh directory.
class RequiredReferenceTest : public SceneRulesTest, public ::testing::WithParamInterface<RequiredCase> {};

TEST_P(RequiredReferenceTest, IsCheckedOnWhatTheSceneBuilds) {
  // Templates go to disk first, because the scene that names them is loaded on the next line.
  for (auto& [path, text] : GetParam().templates) Write(path, text);
  EXPECT_EQ(Load(GetParam().scene), GetParam().errors);
}

// Both object references stay inside the template: _target names the holder's own id and _marker
// its child. Several copies can therefore stand in one scene without anything from outside.
const char* const kFullHolder =
    R"({"name": "H", "id": "self", "components": [{"type": "Holder", "_target": "self", "_marker": "inner",
        "_spawn": "templates/spark.json"}], "children": [{"name": "I", "id": "inner", "components": [{"type": "Marker"}]}]})";
// The same holder with _target left out, so whoever uses the template has to fill it.
const char* const kHolderWithoutTarget =
    R"({"name": "H", "components": [{"type": "Holder", "_marker": "inner", "_spawn": "templates/spark.json"}],
        "children": [{"name": "I", "id": "inner", "components": [{"type": "Marker"}]}]})";

// The id "h" is the handle by which a scene or an outer template reaches the nested holder, as in
// "objects": {"h": ...}.
const char* const kRackOfOneHolder =
    R"({"name": "Rack", "children": [{"template": "templates/holder.json", "id": "h"}]})";

// Each expected pointer names the text that leaves the reference empty. In the scene's own
// component or override it goes down to the field: _spawn set to null in the entry gives
// /objects/0/components/0/_spawn. A gap left by a template is told at the scene's entry, followed
// by the template and the place in it: the rack gives /objects/1, then templates/holder.json:
// /components/0. Where one template changes another's object, the changing one is named, so
// shelf.json and not holder.json. _spare is null in one case without a message, as it is not
// required. Case names become test names, so they hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequiredReferenceTest,
    ::testing::Values(
        RequiredCase{"AllFilled",
                     {},
                     WithMarker(R"({"name": "h", "components": [{"type": "Holder", "_target": "m", "_marker": "m",
                                   "_spawn": "templates/spark.json"}]})"),
                     {}},
        RequiredCase{
            "LeftOut",
            {},
            WithMarker(
                R"({"name": "h", "components": [{"type": "Holder", "_marker": "m", "_spawn": "templates/spark.json"}]})"),
            {"scenes/level03.json: /objects/1/components/0/_target: required, empty"}},
        RequiredCase{"NullAndAbsentAlike",
                     {},
                     WithMarker(R"({"name": "h", "components": [{"type": "Marker"}, {"type": "Holder", "_target": null,
                                   "_marker": null, "_spare": null}]})"),
                     {"scenes/level03.json: /objects/1/components/1/_target: required, empty",
                      "scenes/level03.json: /objects/1/components/1/_marker: required, empty",
                      "scenes/level03.json: /objects/1/components/1/_spawn: required, empty"}},
        RequiredCase{"FilledInTheTemplate",
                     {{"templates/holder.json", kFullHolder}},
                     R"({"objects": [{"template": "templates/holder.json"}, {"template": "templates/holder.json"}]})",
                     {}},
        RequiredCase{
            "FilledByAnOverride",
            {{"templates/holder.json", kHolderWithoutTarget}},
            WithMarker(R"({"template": "templates/holder.json", "components": [{"type": "Holder", "_target": "m"}]})"),
            {}},
        RequiredCase{
            "EmptiedByAnOverride",
            {{"templates/holder.json", kFullHolder}},
            R"({"objects": [{"template": "templates/holder.json", "components": [{"type": "Holder", "_spawn": null}]}]})",
            {"scenes/level03.json: /objects/0/components/0/_spawn: required, empty"}},
        RequiredCase{
            "LeftEmptyByTheTemplate",
            {{"templates/holder.json", kHolderWithoutTarget},
             {"templates/rack.json", R"({"name": "Rack", "children": [{"template": "templates/holder.json"}]})"}},
            R"({"objects": [{"name": "a"}, {"template": "templates/rack.json"}]})",
            {"scenes/level03.json: /objects/1: required, empty: _target of Holder from templates/holder.json: "
             "/components/0; fill it in that template (or, on the template's root, in this entry's components)"}},
        RequiredCase{"FilledByAChangeInside",
                     {{"templates/holder.json", kHolderWithoutTarget}, {"templates/rack.json", kRackOfOneHolder}},
                     WithMarker(R"({"template": "templates/rack.json", "objects": {"h": {"components": [
                                   {"type": "Holder", "_target": "m"}]}}})"),
                     {}},
        RequiredCase{"EmptiedByAChangeInside",
                     {{"templates/holder.json", kFullHolder}, {"templates/rack.json", kRackOfOneHolder}},
                     R"({"objects": [{"template": "templates/rack.json", "objects": {"h": {"components": [
                        {"type": "Holder", "_spawn": null}]}}}]})",
                     {"scenes/level03.json: /objects/0/objects/h/components/0/_spawn: required, empty"}},
        RequiredCase{
            "EmptiedByAChangeInsideATemplate",
            {{"templates/holder.json", kFullHolder},
             {"templates/rack.json", kRackOfOneHolder},
             {"templates/shelf.json", R"({"name": "Shelf", "children": [{"template": "templates/rack.json",
                          "objects": {"h": {"components": [{"type": "Holder", "_target": null}]}}}]})"}},
            R"({"objects": [{"template": "templates/shelf.json"}]})",
            {"scenes/level03.json: /objects/0: required, empty: _target of Holder from templates/shelf.json: "
             "/children/0/objects/h/components/0; fill it in that template (or, on the template's root, in this "
             "entry's components)"}}),
    [](const ::testing::TestParamInfo<RequiredCase>& info) { return std::string(info.param.name); });

TEST_F(SceneRulesTest, ValidateRefusesAnEmptyRequiredReferenceInAScenesButNotInATemplateOnItsOwn) {
  // ValidateData takes the scenes to check from this list.
  Write("build.json", R"({"scenes": ["scenes/level03.json"]})");
  // No scene uses this template, so its missing _target can still be filled by whoever places it
  // later.
  Write("templates/holder.json", kHolderWithoutTarget);
  // Only _marker is filled, so _target and _spawn are both owed, at index 1 behind the marker.
  Write("scenes/level03.json", WithMarker(R"({"name": "h", "components": [{"type": "Holder", "_marker": "m"}]})"));
  // The full list is compared, so a message about templates/holder.json would fail the test too.
  EXPECT_EQ(ValidateData(root, {}, registry),
            (std::vector<std::string>{"scenes/level03.json: /objects/1/components/0/_target: required, empty",
                                      "scenes/level03.json: /objects/1/components/0/_spawn: required, empty"}));
}

// A game's rule: no Probe lists more than two joints, and each joint is the Probe's own
// child at the place the list gives it.
void JointsAreTheBoardsChildren(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedComponent* c : scene.ComponentsOf<Probe>()) {
    // Null means there is no list to check on this component, and it passes.
    const FieldValue* joints = c->Field("_joints");
    if (!joints) continue;
    // Points at the list as a whole, for the length message; the loop asks for a pointer to the
    // single entry.
    const std::string at = scene.FieldPointer(*c, "_joints");
    // Does not end the check: the entries are still compared below, so one wrong list can give
    // both kinds of message.
    if (joints->list.size() > 2) report.Error(at, "at most two joints, found " + std::to_string(joints->list.size()));
    for (std::size_t i = 0; i < joints->list.size(); ++i) {
      const int node = joints->list[i].node;
      const CheckedObject& o = scene.objects()[static_cast<std::size_t>(node)];
      // Both halves are needed: the parent test refuses a joint from elsewhere, the index test a
      // child in the wrong order. With the list j1, j0, j1 the sibling indexes are 1, 0, 1 against
      // places 0, 1, 2, so all three entries are reported.
      if (o.parent != c->object || o.siblingIndex != static_cast<int>(i))
        report.Error(scene.FieldPointer(*c, "_joints", i),
                     "joint " + std::to_string(i) + " must be child " + std::to_string(i) + " of '" +
                         scene.objects()[static_cast<std::size_t>(c->object)].plan->name + "'");
    }
  }
}

TEST_F(SceneRulesTest, AGameRuleIsReportedLikeAFieldErrorAndKeepsTheSceneFromLoading) {
  registry.AddSceneRule("JointsAreTheBoardsChildren", JointsAreTheBoardsChildren);
  // The joints name ids inside the template, so each copy of the board finds its own two children.
  Write("templates/board.json", R"({"name": "Board", "components": [{"type": "Probe", "_joints": ["j0", "j1"]}],
    "children": [{"name": "J0", "id": "j0"}, {"name": "J1", "id": "j1"}]})");
  // Two copies side by side pass. The second also gets a child from the scene, which must not move
  // J0 and J1 from places 0 and 1.
  EXPECT_EQ(Load(R"({"objects": [{"template": "templates/board.json"}, {"template": "templates/board.json", "id": "b",
    "children": [{"name": "Extra"}]}]})"),
            std::vector<std::string>{});
  // Here the scene overrides the list, so the pointers lead into the entry's own components. Its
  // joints are reached through the entry's id, as in b/j1. Three entries give the length message
  // first and then one message for each entry.
  EXPECT_EQ(Load(R"({"objects": [{"name": "x"}, {"template": "templates/board.json", "id": "b",
    "components": [{"type": "Probe", "_joints": ["b/j1", "b/j0", "b/j1"]}]}]})"),
            (std::vector<std::string>{
                "scenes/level03.json: /objects/1/components/0/_joints: at most two joints, found 3",
                "scenes/level03.json: /objects/1/components/0/_joints/0: joint 0 must be child 0 of 'Board'",
                "scenes/level03.json: /objects/1/components/0/_joints/1: joint 1 must be child 1 of 'Board'",
                "scenes/level03.json: /objects/1/components/0/_joints/2: joint 2 must be child 2 of 'Board'",
            }));
  // Where the file has no entry for the component, the template's place is named.
  Write("templates/board.json", R"({"name": "Board", "components": [{"type": "Probe", "_joints": ["j1", "j0"]}],
    "children": [{"name": "J0", "id": "j0"}, {"name": "J1", "id": "j1"}]})");
  // Both messages share one pointer, /objects/0/children/0, since the scene's text has nothing
  // deeper to point at; only the joint number tells them apart.
  EXPECT_EQ(Load(R"({"objects": [{"name": "x", "children": [{"template": "templates/board.json"}]}]})"),
            (std::vector<std::string>{
                "scenes/level03.json: /objects/0/children/0: joint 0 must be child 0 of 'Board'",
                "scenes/level03.json: /objects/0/children/0: joint 1 must be child 1 of 'Board'",
            }));
}

TEST_F(SceneRulesTest, ValidateReportsAGameRuleAndARuleThatFailsIsAnErrorNotACrash) {
  // Reports through the pointer of the field itself. Level02 holds a Marker with _value 3, which
  // is over the limit of 2.
  registry.AddSceneRule("AtMostTwoRivals", [](const CheckedScene& scene, SceneReport& report) {
    for (const CheckedComponent* c : scene.ComponentsOf<Marker>())
      if (const FieldValue* v = c->Field("_value"); v && v->integer > 2)
        report.Error(scene.FieldPointer(*c, "_value"), "at most two rivals, found " + std::to_string(v->integer));
  });
  registry.AddSceneRule("FewObjects", [](const CheckedScene& scene, SceneReport&) {
    // Level02 has two objects and passes; level03 has four and throws. The exception's text ends
    // up in a message at "/" that carries the rule's name, as a throwing rule has no field to
    // point at.
    if (scene.objects().size() > 3) throw std::runtime_error("too many objects for this rule");
  });
  Write("build.json", R"({"scenes": ["scenes/level02.json", "scenes/level03.json"]})");
  Write("scenes/level02.json",
        R"({"objects": [{"name": "a"}, {"name": "b", "components": [{"type": "Marker", "_value": 3}]}]})");
  Write("scenes/level03.json", R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}]})");
  // Messages come in the order build.json lists the scenes.
  EXPECT_EQ(ValidateData(root, {}, registry),
            (std::vector<std::string>{
                "scenes/level02.json: /objects/1/components/0/_value: at most two rivals, found 3",
                "scenes/level03.json: /: the scene rule FewObjects failed: too many objects for this rule"}));
}

// What a rule reads: the value the built component will hold (data's, else its
// constructor's), where the data puts an object, what a component is, and the template a
// field names, whose problems are told in that template's own file.
TEST_F(SceneRulesTest, ARuleReadsSettingsPlacesKindsAndTheTemplatesFieldsName) {
  registry.AddSceneRule("ReadsEverything", [](const CheckedScene& scene, SceneReport& report) {
    for (const CheckedComponent* c : scene.ComponentsOf<Probe>()) {
      // Column 3 of the matrix is the translation. Hand lies 2 along z under Rig, which stands at
      // x 10 and is turned 90 degrees about y, so the offset swings onto x and Hand ends at 12, 0.
      const Vec3 at(scene.WorldMatrix(c->object)[3]);
      // The kind is asked of the prototype, a real component object, so a rule can test for a base
      // class without the scene being built.
      const bool behaviour = dynamic_cast<const Behaviour*>(scene.Prototype(*c)) != nullptr;
      // Rounding before the cast removes the small error left by the rotation. The first Probe
      // reads 2 for _count from the data, the second falls back to 7. A null entry still counts in
      // a list, so ["rig", null] has size 2.
      report.Error(scene.PointerOf(*c), "count " + std::to_string(scene.ValueOf(*c, "_count").integer) + ", label " +
                                            scene.ValueOf(*c, "_label").text + ", joints " +
                                            std::to_string(scene.ValueOf(*c, "_joints").list.size()) + ", at " +
                                            std::to_string(static_cast<int>(std::round(at.x))) + " " +
                                            std::to_string(static_cast<int>(std::round(at.z))) +
                                            (behaviour ? ", a behaviour" : ""));
      // Empty when the field names no template, as on the Probe of Plain, which therefore adds no
      // message here.
      if (std::optional<CheckedScene> part = scene.TemplatePlan(scene.ValueOf(*c, "_spawn"))) {
        // Pointers taken from part belong to the template, so they go with part->file() through
        // ErrorIn. Passing the object instead of the component gives /children/0 with no
        // components step.
        for (const CheckedComponent* inner : part->ComponentsOf<Marker>())
          report.ErrorIn(part->file(), part->PointerOf(inner->object),
                         "value " + std::to_string(part->ValueOf(*inner, "_value").integer));
      }
    }
    // Asking for a field that Marker does not have makes the rule fail. It comes last to show that
    // what the rule reported before is kept and the failure is added after it. Only Plain's Marker
    // is met here: the one in part.json is merely named by _spawn and is no part of the scene.
    for (const CheckedComponent* c : scene.ComponentsOf<Marker>()) scene.ValueOf(*c, "_nope");
  });
  Write("templates/part.json",
        R"({"name": "Part", "children": [{"name": "Tip", "components": [{"type": "Marker", "_value": 3}]}]})");
  // The id "rig" is written after the children that use it, so a reference may come before the id
  // it names.
  EXPECT_EQ(Load(R"({"objects": [
    {"name": "Rig", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0]}, "children": [
      {"name": "Hand", "transform": {"position": [0, 0, 2]}, "components": [
        {"type": "Probe", "_count": 2, "_joints": ["rig", null], "_spawn": "templates/part.json"}]}], "id": "rig"},
    {"name": "Plain", "components": [{"type": "Probe"}, {"type": "Marker"}]}]})"),
            (std::vector<std::string>{
                "scenes/level03.json: /objects/0/children/0/components/0: count 2, label default, joints 2, at 12 0, a "
                "behaviour",
                "templates/part.json: /children/0: value 3",
                "scenes/level03.json: /objects/1/components/0: count 7, label default, joints 0, at 0 0, a behaviour",
                "scenes/level03.json: /: the scene rule ReadsEverything failed: Marker has no field _nope",
            }));
}

// A rule on the scene built: it runs in --validate only, on each scene holding the component
// it needs, built in an engine of its own with its objects woken and no frame run.
TEST_F(SceneRulesTest, ABuiltSceneRuleRunsInValidateOnTheWokenScenesThatNeedIt) {
  int built = 0;
  // Door is the component a scene must hold for this rule to run. The counter shows how often that
  // happened, and the text built for each Probe shows that it was created, has not started and
  // belongs to an engine.
  registry.AddBuiltSceneRule<Door>("ProbesWake", [&built](const BuiltScene& scene, SceneReport& report) {
    ++built;
    for (Probe* p : scene.All<Probe>())
      report.Error(scene.FieldPointer(*p, "_label"), p->_label + (p->created ? " woken" : " asleep") +
                                                         (p->IsStarted() ? ", started" : ", not started") +
                                                         (p->enginePtr() != nullptr ? " in an engine" : ""));
  });
  // Names no component, so it runs on both scenes. It throws each time, and the failure on level02
  // must not keep level03 from being checked.
  registry.AddBuiltSceneRule("NothingToSee",
                             [](const BuiltScene&, SceneReport&) { throw std::runtime_error("nothing to see"); });
  Write("templates/probe.json", R"({"name": "P", "components": [{"type": "Probe", "_label": "from the template"}]})");
  Write("build.json", R"({"scenes": ["scenes/level02.json", "scenes/level03.json"]})");
  // One Probe comes from a template and one is the scene's own, to cover both pointers: the first
  // stops at the entry, /objects/1, the second goes down to /objects/2/components/0/_label.
  Write("scenes/level02.json", R"({"objects": [{"name": "d", "components": [{"type": "Door"}]},
    {"template": "templates/probe.json"}, {"name": "q", "components": [{"type": "Probe", "_label": "own"}]}]})");
  // Holds a Probe but no Door, so ProbesWake skips it and "no door here" must not turn up in the
  // messages.
  Write("scenes/level03.json",
        R"({"objects": [{"name": "q", "components": [{"type": "Probe", "_label": "no door here"}]}]})");

  Engine running;  // a game going on beside the check is left alone
  DataLoader loader(root, registry);
  std::vector<std::string> loadErrors;
  // Level02 has the Door, so the counter would move if loading ran the rule.
  EXPECT_TRUE(loader.LoadScene("scenes/level02.json", loadErrors).has_value());
  EXPECT_EQ(built, 0) << "a load runs no built-scene rule";

  EXPECT_EQ(ValidateData(root, {}, registry),
            (std::vector<std::string>{
                "scenes/level02.json: /objects/1: from the template woken, not started in an engine",
                "scenes/level02.json: /objects/2/components/0/_label: own woken, not started in an engine",
                "scenes/level02.json: /: the built-scene rule NothingToSee failed: nothing to see",
                "scenes/level03.json: /: the built-scene rule NothingToSee failed: nothing to see",
            }));
  // Counts runs, not messages: two Probes were reported in a single run, on level02.
  EXPECT_EQ(built, 1);
  // The scenes were built while this engine was alive, and none of their objects may have landed
  // in it.
  EXPECT_EQ(running.scene().objectCount(), 0u);
}

// A second copy of a one-per-scene service is refused wherever it comes from, and the message
// names where both copies are.
TEST_F(SceneRulesTest, ASceneHoldsOneCopyOfAOnePerSceneService) {
  Write("templates/services.json", R"({"name": "S", "components": [{"type": "Service"}]})");
  // A single Service is fine, also when a template brings it.
  EXPECT_EQ(
      Load(
          R"({"objects": [{"template": "templates/services.json"}, {"name": "b", "components": [{"type": "Marker"}]}]})"),
      std::vector<std::string>{});
  // Each further copy gets its own message at its own place, and both name the first copy, not the
  // one just before. As the first comes from a template, its place is given twice: the scene's
  // entry and the spot in the template.
  EXPECT_EQ(
      Load(R"({"objects": [{"template": "templates/services.json"}, {"name": "b", "components": [{"type": "Service"}]},
                                 {"name": "c", "components": [{"type": "Marker"}, {"type": "Service"}]}]})"),
      (std::vector<std::string>{
          "scenes/level03.json: /objects/1/components/0: a second Service: a scene holds one Service, and the "
          "first is at /objects/0 (from templates/services.json: /components/0); remove one of them",
          "scenes/level03.json: /objects/2/components/1: a second Service: a scene holds one Service, and the "
          "first is at /objects/0 (from templates/services.json: /components/0); remove one of them",
      }));
}

// What a creation hook destroys while the scene wakes reads as gone to a built-scene rule; it
// is never reached through a pointer to freed memory.
TEST_F(SceneRulesTest, ABuiltSceneRuleSeesWhatACreationHookDestroyedAsGone) {
  std::vector<std::string> seen;
  registry.AddBuiltSceneRule("SeesWhatIsGone", [&seen](const BuiltScene& scene, SceneReport&) {
    // The checked list still holds all three components after the scene wakes, and ComponentAt
    // uses the same index. A null result is thus a component that was destroyed, and its
    // neighbours keep their places.
    for (std::size_t i = 0; i < scene.checked().components().size(); ++i)
      seen.push_back(scene.ComponentAt(i) ? scene.ComponentAt(i)->TypeName() : "gone");
    // Asking by base class leaves out what is gone as well: of the three components only the Door
    // is counted.
    seen.push_back(std::to_string(scene.All<Behaviour>().size()) + " behaviours");
  });
  Write("build.json", R"({"scenes": ["scenes/level03.json"]})");
  Write("scenes/level03.json", R"({"objects": [{"name": "a", "components": [{"type": "SelfRemover"}, {"type": "Door"}]},
                                              {"name": "b", "components": [{"type": "SelfRemover"}]}]})");
  // The rule reports nothing, so validation comes back empty; what it saw is compared through
  // seen.
  EXPECT_EQ(ValidateData(root, {}, registry), std::vector<std::string>{});
  EXPECT_EQ(seen, (std::vector<std::string>{"gone", "datatest::Door", "gone", "1 behaviours"}));
}

// A name is claimed once: a second type, C++ type, action or rule under one already taken is
// refused as it is registered, naming it, rather than the later one quietly winning.
TEST_F(SceneRulesTest, RegisteringANameTwiceIsRefusedNamingIt) {
  // Returns the message of the refusal, or "accepted" when the registration went through, so that
  // both outcomes compare as text. Only logic_error is caught; an exception of another kind fails
  // the test.
  const auto refused = [](const std::function<void()>& again) -> std::string {
    try {
      again();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "accepted";
  };
  const auto rule = [](const CheckedScene&, SceneReport&) {};
  registry.AddSceneRule("EveryDoorOpens", rule);
  // A new C++ type under a name already held: the message tells which type holds it.
  EXPECT_EQ(refused([&] { registry.Register<Gauge>("Marker"); }),
            "component type 'Marker' is registered twice (it names datatest::Marker already); register each type "
            "once, under a name of its own");
  // The reverse: a type that already has a name may not take a second one.
  EXPECT_EQ(
      refused([&] { registry.Register<Marker>("Tag"); }),
      "component type datatest::Marker is registered as 'Marker' and again as 'Tag'; a type has one name in data");
  EXPECT_EQ(refused([&] { registry.RegisterAction<Door>("Open", &Door::Open); }),
            "action 'Open' of datatest::Door is registered twice");
  EXPECT_EQ(refused([&] { registry.AddSceneRule("EveryDoorOpens", rule); }),
            "scene rule 'EveryDoorOpens' is added twice; a rule is added once, by its folder");
  // Both kinds of rule share one set of names, so a built-scene rule cannot take the name of a
  // scene rule either. The empty function is never called.
  EXPECT_EQ(refused([&] { registry.AddBuiltSceneRule<Door>("EveryDoorOpens", {}); }),
            "scene rule 'EveryDoorOpens' is added twice; a rule is added once, by its folder");
  // The refused registration must leave nothing behind under the new name.
  EXPECT_FALSE(registry.Has("Tag"));
}

// A rule that looks for a type the registry does not know (misspelt, renamed, or its folder
// never registered) refuses every scene it runs on instead of passing them all unread.
TEST_F(SceneRulesTest, ARuleLookingForATypeTheRegistryDoesNotKnowFailsEveryScene) {
  registry.AddSceneRule("TypedLookup",
                        [](const CheckedScene& scene, SceneReport&) { scene.ComponentsOf<Unregistered>(); });
  // Each way of looking gets a registry of its own, so each validation below runs one bad rule and
  // expects a single message: by C++ type, by name, and by the component a built-scene rule needs.
  ComponentRegistry byName;
  RegisterTestComponents(byName);
  byName.AddSceneRule("MisspeltLookup", [](const CheckedScene& scene, SceneReport&) { scene.ComponentsOf("Prob"); });
  ComponentRegistry built;
  RegisterTestComponents(built);
  // The rule's body is empty, so the message can only come from the check on the type it needs.
  built.AddBuiltSceneRule<Unregistered>("BuiltLookup", [](const BuiltScene&, SceneReport&) {});
  Write("build.json", R"({"scenes": ["scenes/level03.json"]})");
  // The scene has nothing wrong in itself. Without the refusal these lookups would simply find
  // nothing, and the scene would pass.
  Write("scenes/level03.json", R"({"objects": [{"name": "a", "components": [{"type": "Probe"}]}]})");
  EXPECT_EQ(
      ValidateData(root, {}, registry),
      std::vector<std::string>{"scenes/level03.json: /: the scene rule TypedLookup failed: a scene rule looks for "
                               "datatest::Unregistered, which the component registry does not know: register "
                               "the type first"});
  EXPECT_EQ(ValidateData(root, {}, byName),
            std::vector<std::string>{"scenes/level03.json: /: the scene rule MisspeltLookup failed: a scene rule looks "
                                     "for components of type 'Prob', which the component registry does not know"});
  EXPECT_EQ(
      ValidateData(root, {}, built),
      std::vector<std::string>{"scenes/level03.json: /: the built-scene rule BuiltLookup runs on scenes that hold "
                               "a datatest::Unregistered, which the component registry does not know: "
                               "register the type first"});
}

}  // namespace
