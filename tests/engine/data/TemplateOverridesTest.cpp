// A template entry changing objects inside its copy by id: variants of one model without
// copies of its file.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataTemplate.h"
#include "tests/engine/data/TempAssets.h"
#include "tests/engine/data/TestComponents.h"

using namespace eng;
using namespace datatest;

namespace {

// A model with a turned body, a hat on its own layer and an arm from a template of its own.
const char* const kModel = R"({"name": "Model", "id": "self", "components": [{"type": "Marker", "_value": 1}],
  "children": [
    {"name": "Body", "id": "body", "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0]},
     "components": [{"type": "Marker", "_value": 2}, {"type": "Probe", "_label": "body"}]},
    {"name": "Hat", "id": "hat", "layer": 2},
    {"template": "templates/arm.json", "id": "arm"}]})";
// Kept in a file of its own so that the path "arm/hand" crosses from one template into another:
// "arm" is the id the model gives its entry, "hand" the id written here.
const char* const kArm =
    R"({"name": "Arm", "children": [{"name": "Hand", "id": "hand", "components": [{"type": "Marker", "_value": 9}]}]})";

// Gives each test a fresh asset directory holding the model and the arm, and one loader over it.
// Tests write any further templates first, then call Build and inspect the result through
// engine.scene().
class TemplateOverridesTest : public ::testing::Test {
 protected:
  // The loader is made last because it needs the root, which is known only once FreshDir has run;
  // that is why the member is an optional filled by emplace.
  void SetUp() override {
    engine.log().SetEcho(false);
    RegisterTestComponents(registry);
    root = FreshDir("assets");
    Write("templates/model.json", kModel);
    Write("templates/arm.json", kArm);
    loader.emplace(root, registry);
  }
  // The path is relative to the asset root, the same form in which the JSON names its templates.
  void Write(const std::string& rel, const std::string& text) { WriteFile(root / rel, text); }

  // Checks and builds the scene with `loader`; false with the first message when it fails.
  ::testing::AssertionResult Build(const std::string& scene) {
    std::vector<std::string> errors;
    // The scene comes from the text passed in; "scenes/level03.json" is only the name it goes by,
    // and it is the prefix the expected messages start with.
    std::optional<SceneRecipe> recipe = loader->LoadSceneText(scene, "scenes/level03.json", errors);
    if (!recipe) return ::testing::AssertionFailure() << (errors.empty() ? "no message" : errors.front());
    // The recipe fills a scene that is not yet the engine's, and the finished scene is then handed
    // over. A failed load returns before this, so the engine keeps the scene it had.
    auto made = std::make_unique<Scene>(recipe->name);
    recipe->build(*made);
    engine.SetScene(std::move(made));
    return ::testing::AssertionSuccess();
  }

  ComponentRegistry registry;
  std::filesystem::path root;
  std::optional<DataLoader> loader;  // one for the whole test, so its templates are cached across loads
  Engine engine;
};

// What a copy of the model looks like where the changes can land.
struct Look {
  // LookOf and the expected values fill this struct by position, so a field added or moved here
  // must be added or moved there too.
  std::string bodyName;
  Vec3 bodyPosition{0.0f};
  bool bodyTurned = true;  // as the template turns it
  int bodyValue = 0;
  bool probeEnabled = true;
  // True only when the target is the hat of the same copy; a probe aimed at another copy's hat
  // counts as false.
  bool probeAimsAtHat = false;
  std::string probeLabel;
  bool hatActive = true;
  int hatLayer = 0;
  Vec3 handScale{1.0f};
  int handValue = 0;
  // Compares member by member, with exact floats for position and scale. The rotation is held as a
  // yes or no instead, because a quaternion built from angles carries rounding.
  bool operator==(const Look&) const = default;
};
// GoogleTest finds this overload by argument lookup and uses it to print both sides of a failed
// comparison in words.
void PrintTo(const Look& l, std::ostream* os) {
  *os << "{" << l.bodyName << " at (" << l.bodyPosition.x << ", " << l.bodyPosition.y << ", " << l.bodyPosition.z << ")"
      << (l.bodyTurned ? " turned" : "") << " value " << l.bodyValue << ", probe " << (l.probeEnabled ? "on" : "off")
      << (l.probeAimsAtHat ? " at hat" : "") << " '" << l.probeLabel << "', hat " << (l.hatActive ? "shown" : "hidden")
      << " on " << l.hatLayer << ", hand x" << l.handScale.x << " value " << l.handValue << "}";
}

// Reaches the parts by child index, in the order the model lists them: 0 is the body, 1 the hat, 2
// the arm, whose child 0 is the hand. Names would not do, since a change may rename an object. The
// components are dereferenced unchecked, so the object passed in must have been built from the
// model.
Look LookOf(SceneObject& model) {
  SceneObject& body = model.transform().GetChild(0).object();
  SceneObject& hat = model.transform().GetChild(1).object();
  SceneObject& hand = model.transform().GetChild(2).GetChild(0).object();
  const Probe& probe = *body.GetComponent<Probe>();
  // The absolute value of the dot product is used because q and -q are the same rotation. The
  // limit of 0.99999 lets through a difference of about half a degree, so a turn lost to the
  // identity (dot about 0.71) is told apart clearly.
  return {body.name(),
          body.transform().localPosition(),
          std::abs(glm::dot(body.transform().localRotation(), Euler(0, 90, 0))) > 0.99999f,
          body.GetComponent<Marker>()->_value,
          probe.enabled(),
          probe._target.Get() == &hat,
          probe._label,
          hat.activeSelf(),
          hat.layer(),
          hand.transform().localScale(),
          hand.GetComponent<Marker>()->_value};
}

// The baseline for a copy nobody changed: body marker 2, hat shown on layer 2, hand marker 9 at
// scale 1. Edits to the two template texts above have to be repeated here.
const Look kAsTheTemplateHasIt{"Body", Vec3(0, 1, 0), true, 2, true, false, "body", true, 2, Vec3(1), 9};

TEST_F(TemplateOverridesTest, AnEntryChangesObjectsInsideItsCopyAndNoOtherCopy) {
  // The probe's target is written "red/hat" and not "hat", because references in a change are
  // resolved among the ids of the file that writes them, and there the model is known as "red".
  // The single number 2 given as scale applies to all three axes.
  ASSERT_TRUE(Build(R"({"objects": [
    {"template": "templates/model.json", "id": "red", "name": "Red",
     "objects": {
       "body": {"name": "RedBody", "transform": {"position": [0, 2, 0]},
                "components": [{"type": "Marker", "_value": 5}, {"type": "Probe", "enabled": false, "_target": "red/hat"}]},
       "hat": {"active": false, "layer": 3},
       "arm/hand": {"transform": {"scale": 2}, "components": [{"type": "Marker", "_value": 8}]}}},
    {"template": "templates/model.json", "name": "Plain"}
  ]})"));
  // The lookup is dereferenced at once, which relies on the ASSERT above having stopped the test
  // if the scene was not built.
  SceneObject& red = *engine.scene().FindObject("Red", true);
  EXPECT_EQ(LookOf(red), (Look{"RedBody", Vec3(0, 2, 0), true, 5, false, true, "body", false, 3, Vec3(2), 8}))
      << "what the entry leaves out (the body's turn, the probe's label) stays as the template has it";
  // The root carries a Marker as well; it stays at 1 because the change to "body" reaches only the
  // body's own Marker.
  EXPECT_EQ(red.GetComponent<Marker>()->_value, 1);
  EXPECT_EQ(LookOf(*engine.scene().FindObject("Plain", true)), kAsTheTemplateHasIt);

  // The loader's one cached copy of the template is untouched by the scene that changed its copy.
  std::vector<std::string> errors;
  TemplateRef model = loader->LoadTemplate("templates/model.json", errors);
  // The message after << is evaluated only when the assertion fails, so errors.front() is not
  // touched on an empty list after a good load.
  ASSERT_TRUE(model) << errors.front();
  EXPECT_EQ(LookOf(Instantiate(engine, *model)), kAsTheTemplateHasIt);
  // A later scene from the same loader must start from the unchanged template too, not from what
  // the first scene made of it.
  ASSERT_TRUE(Build(R"({"objects": [{"template": "templates/model.json", "name": "Again"}]})"));
  EXPECT_EQ(LookOf(*engine.scene().FindObject("Again", true)), kAsTheTemplateHasIt);
}

// A variant is a file whose root is a template entry with changes. It answers for the ids of
// the template it varies, in its own changes and from outside; placing it may change it
// again, and the placing file's word wins.
TEST_F(TemplateOverridesTest, AVariantTemplateCarriesItsChangesAndAPlacementChangesOnTop) {
  // Here the target is the bare "hat": the variant's root is the template entry itself, so the
  // template's ids count as ids of this file. In a scene that merely places the model, the same
  // reference is refused, as the case ReferenceByAnIdOfTheTemplate shows.
  Write("templates/model_red.json", R"({"template": "templates/model.json", "name": "RedModel",
    "objects": {"body": {"components": [{"type": "Marker", "_value": 5}, {"type": "Probe", "_target": "hat"}]},
                "hat": {"active": false}, "arm/hand": {"layer": 4}}})");
  // The Watcher's path goes through three files: "v" is the scene's id for the placed variant,
  // "arm" comes from the model behind it and "hand" from the arm's template. HatBack changes the
  // hat the variant had already changed, and adds a layer to the body, whose components it leaves
  // alone.
  ASSERT_TRUE(Build(R"({"objects": [
    {"template": "templates/model_red.json", "id": "v", "name": "AsTheVariant"},
    {"template": "templates/model_red.json", "name": "HatBack", "objects": {"hat": {"active": true}, "body": {"layer": 1}}},
    {"name": "Watcher", "components": [{"type": "Probe", "_target": "v/arm/hand"}]}
  ]})"));
  for (const char* name : {"AsTheVariant", "HatBack"}) {
    SceneObject& m = *engine.scene().FindObject(name, true);
    // Both placements share the variant's changes, so one expectation serves them, with only the
    // hat depending on the name: hidden as the variant has it, shown again in HatBack.
    Look expected = kAsTheTemplateHasIt;
    expected.bodyValue = 5;
    expected.probeAimsAtHat = true;
    expected.hatActive = std::string(name) == "HatBack";
    EXPECT_EQ(LookOf(m), expected) << name;
    // Look has no field for the layers of the hand and the body, so they are checked apart. Layer
    // 4 comes from the variant and must survive HatBack's own changes; the body stays on 0 unless
    // the placement moves it to 1.
    EXPECT_EQ(m.transform().GetChild(2).GetChild(0).object().layer(), 4) << name;
    EXPECT_EQ(m.transform().GetChild(0).object().layer(), std::string(name) == "HatBack" ? 1 : 0) << name;
  }
  // The target is compared by address, as both placements have a hand with the same name and only
  // the one under "v" is right.
  EXPECT_EQ(engine.scene().FindObject("Watcher")->GetComponent<Probe>()->_target.Get(),
            &engine.scene().FindObject("AsTheVariant", true)->transform().GetChild(2).GetChild(0).object());
}

// Children given with a change go under that object, after the ones the template gives it,
// in this copy only; their ids are the placing file's, so its references reach them.
TEST_F(TemplateOverridesTest, AnEntryAddsChildrenUnderAnObjectInsideItsCopyOnly) {
  // The ring's id belongs to the scene, so the Watcher writes plain "ring" although the object
  // sits deep inside the copy. The second child is itself a template entry, which shows that an
  // added child may bring a whole subtree.
  ASSERT_TRUE(Build(R"({"objects": [
    {"template": "templates/model.json", "name": "Decked",
     "objects": {"arm/hand": {"children": [
       {"name": "Ring", "id": "ring", "transform": {"position": [0, 0.5, 0]}},
       {"template": "templates/arm.json", "name": "SpareArm"}]}}},
    {"template": "templates/model.json", "name": "Plain"},
    {"name": "Watcher", "components": [{"type": "Probe", "_target": "ring"}]}
  ]})"));
  Transform& hand = engine.scene().FindObject("Decked", true)->transform().GetChild(2).GetChild(0);
  // This has to be an ASSERT, as the lines below index children 0 and 1. The arm's template gives
  // the hand no children, so the two added ones start at index 0, in the order written.
  ASSERT_EQ(hand.childCount(), 2u);
  EXPECT_EQ(hand.GetChild(0).object().name(), "Ring");
  EXPECT_EQ(hand.GetChild(0).localPosition(), Vec3(0, 0.5f, 0));
  EXPECT_EQ(hand.GetChild(1).object().name(), "SpareArm");
  EXPECT_EQ(hand.GetChild(1).GetChild(0).object().name(), "Hand");
  EXPECT_EQ(engine.scene().FindObject("Watcher")->GetComponent<Probe>()->_target.Get(), &hand.GetChild(0).object());
  // The second copy comes from the same template in the same scene, so a child added to shared
  // data instead of to one copy would show up here.
  EXPECT_EQ(engine.scene().FindObject("Plain", true)->transform().GetChild(2).GetChild(0).childCount(), 0u);
  EXPECT_EQ(LookOf(*engine.scene().FindObject("Plain", true)), kAsTheTemplateHasIt);
}

// One scene that must be refused, with the start of the message it must give. The files are extra
// templates written before loading; most cases need none, hence the empty default.
struct BadChange {
  // Also becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  std::string scene;
  const char* message;  // the first message starts with this
  std::map<std::string, std::string> files = {};
};
// Shows a case by its name in test output, where GoogleTest would otherwise fall back to a generic
// print of the struct.
void PrintTo(const BadChange& c, std::ostream* os) { *os << c.name; }

// The model placed once with these changes.
std::string Changes(const std::string& objects) {
  // Pastes the text in as it stands, so it must be valid JSON but need not be an object: one case
  // passes a list on purpose. The model is entry 0, which is why the expected places begin with
  // /objects/0/objects.
  return R"({"objects": [{"template": "templates/model.json", "id": "m", "objects": )" + objects + "}]}";
}

// Inherits the set-up as well, so each case runs with its own directory and loader, and a template
// cached or written by one case cannot affect another.
class BadChangeTest : public TemplateOverridesTest, public ::testing::WithParamInterface<BadChange> {};

// Writes the case's extra files first, so the loader can find them, then expects no recipe and at
// least one error. Only the first error is compared, so a case should hold a single mistake or
// have the intended one reported first.
TEST_P(BadChangeTest, IsRefusedWithTheFileAndThePlace) {
  for (auto& [path, text] : GetParam().files) Write(path, text);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader->LoadSceneText(GetParam().scene, "scenes/level03.json", errors));
  ASSERT_FALSE(errors.empty());
  const std::string& expected = GetParam().message;
  // Comparing a prefix lets a case leave off the end of a message, such as the "got ..." part.
  // substr stops at the end of the text, so a message shorter than expected fails the comparison
  // without throwing.
  EXPECT_EQ(errors.front().substr(0, expected.size()), expected) << errors.front();
}

// The places in the messages are JSON Pointers, in which a slash inside a key is written ~1: the
// key "arm/hnd" appears as arm~1hnd. The path names the file that holds the mistake, not the one
// being loaded, so the last case expects templates/rack.json although the scene only places it.
// Where an id is unknown, the template named is the one in which the lookup stopped:
// templates/arm.json for "arm/hnd", but templates/model.json for "bdy".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadChangeTest,
    ::testing::Values(
        BadChange{
            "UnknownId", Changes(R"({"bdy": {"active": false}})"),
            "scenes/level03.json: /objects/0/objects/bdy: template 'templates/model.json' has no id 'bdy' (did you "
            "mean 'body'?); its ids are: arm, body, hat, self"},
        BadChange{
            "UnknownIdInANestedTemplate", Changes(R"({"arm/hnd": {"active": false}})"),
            "scenes/level03.json: /objects/0/objects/arm~1hnd: template 'templates/arm.json' has no id 'hnd' (did you "
            "mean 'hand'?); its ids are: hand"},
        BadChange{"UnknownIdInAVariant",
                  R"({"objects": [{"template": "templates/model_blue.json", "objects": {"hta": {"active": false}}}]})",
                  "scenes/level03.json: /objects/0/objects/hta: template 'templates/model_blue.json' has no id 'hta' "
                  "(did you "
                  "mean 'hat'?); its ids are: arm, body, hat, self",
                  {{"templates/model_blue.json", R"({"template": "templates/model.json", "name": "BlueModel"})"}}},
        BadChange{
            "ReachIntoAPlainObject", Changes(R"({"hat/brim": {"active": false}})"),
            "scenes/level03.json: /objects/0/objects/hat~1brim: 'hat' is not a template instance, so \"hat/brim\" "
            "cannot reach into it"},
        BadChange{
            "TheRootItself", Changes(R"({"self": {"active": false}})"),
            "scenes/level03.json: /objects/0/objects/self: 'self' is the template's root: change it with this entry's "
            "own keys"},
        BadChange{
            "UnknownField", Changes(R"({"body": {"components": [{"type": "Marker", "_valeu": 3}]}})"),
            "scenes/level03.json: /objects/0/objects/body/components/0/_valeu: unknown field '_valeu' on Marker (did "
            "you mean '_value'?); its fields are: _value"},
        BadChange{
            "WrongValueType", Changes(R"({"body": {"components": [{"type": "Marker", "_value": "five"}]}})"),
            "scenes/level03.json: /objects/0/objects/body/components/0/_value: expects a whole number, got the string "
            "\"five\""},
        // References name ids of the file that writes them, as in the root's changes.
        BadChange{"ReferenceByAnIdOfTheTemplate",
                  Changes(R"({"body": {"components": [{"type": "Probe", "_target": "hat"}]}})"),
                  "scenes/level03.json: /objects/0/objects/body/components/0/_target: no object has the id 'hat' in "
                  "this file"},
        BadChange{"AComponentTheObjectLacks", Changes(R"({"hat": {"components": [{"type": "Marker", "_value": 1}]}})"),
                  "scenes/level03.json: /objects/0/objects/hat/components/0/type: object 'hat' of template "
                  "'templates/model.json' has no Marker component to change (it has: none)"},
        BadChange{"ASecondComponentTheObjectLacks",
                  Changes(R"({"body": {"components": [{"type": "Marker"}, {"type": "Marker", "_value": 1}]}})"),
                  "scenes/level03.json: /objects/0/objects/body/components/1/type: object 'body' of template "
                  "'templates/model.json' has no further Marker component to change (it has: Marker, Probe)"},
        BadChange{"UnknownKey", Changes(R"({"hat": {"id": "cap"}})"),
                  "scenes/level03.json: /objects/0/objects/hat/id: unknown key 'id'; a change to an object inside "
                  "a template takes: name, active, layer, transform, components, children"},
        BadChange{"ABadAddedChild",
                  Changes(R"({"hat": {"children": [{"name": "Feather"}, {"name": "Pin", "layer": 40}]}})"),
                  "scenes/level03.json: /objects/0/objects/hat/children/1/layer: expects a layer number from 0 to 31"},
        BadChange{"ActiveNotABool", Changes(R"({"hat": {"active": "no"}})"),
                  "scenes/level03.json: /objects/0/objects/hat/active: expects true or false, got the string \"no\""},
        BadChange{"NameNotAString", Changes(R"({"hat": {"name": 7}})"),
                  "scenes/level03.json: /objects/0/objects/hat/name: expects a string, got the number 7"},
        BadChange{
            "ShortPosition", Changes(R"({"hat": {"transform": {"position": [1, 2]}}})"),
            "scenes/level03.json: /objects/0/objects/hat/transform/position: expects a list of 3 numbers [x, y, z]"},
        BadChange{
            "NotAMapOfIds", Changes(R"(["body"])"),
            "scenes/level03.json: /objects/0/objects: expects the objects inside the template to change, by their ids"},
        BadChange{"ChangesNotAnObject", Changes(R"({"body": false})"),
                  "scenes/level03.json: /objects/0/objects/body: expects the changes to that object"},
        BadChange{
            "InATemplateFile",
            R"({"objects": [{"template": "templates/rack.json"}]})",
            "templates/rack.json: /children/0/objects/hat/layer: expects a layer number from 0 to 31, got the number "
            "99",
            {{"templates/rack.json",
              R"({"name": "Rack", "children": [{"template": "templates/model.json", "objects": {"hat": {"layer": 99}}}]})"}}}),
    [](const ::testing::TestParamInfo<BadChange>& info) { return std::string(info.param.name); });

}  // namespace
