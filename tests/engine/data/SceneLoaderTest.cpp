/*
 * Loads scenes and templates from JSON files written to an assets folder, and checks the objects
 * that result or the messages for input that is refused. Tests of running scenes go through the
 * engine: the fixture writes the scene files and a build list, installs a scene provider once and
 * loads by index. Other tests call a DataLoader directly, which collects its errors in a list and
 * caches the templates it has read. A long table pairs faulty scenes with the message expected,
 * and the last tests cover error lists and when a failed template is checked again.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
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

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    // Must come before a load, because component types are looked up by name in this registry and
    // an unregistered one is an error.
    RegisterTestComponents(registry);
    root = FreshDir("assets");
  }
  void Write(const std::string& rel, const std::string& text) { WriteFile(root / rel, text); }

  // Writes the scenes as the build list (index order) and loads `index` through the engine.
  bool LoadBuilt(const std::vector<std::string>& scenes, int index) {
    // Two scenes give {"scenes": ["scenes/s0.json", "scenes/s1.json"]}; the position in this list
    // is the build index.
    std::string list = R"({"scenes": [)";
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      const std::string path = "scenes/s" + std::to_string(i) + ".json";
      Write(path, scenes[i]);
      list += (i ? ", \"" : "\"") + path + "\"";
    }
    Write("build.json", list + "]}");
    // Installed on the first call and kept after that; a second call would rewrite the files under
    // the same root but go on using the same provider.
    if (!providerSet) engine.SetSceneProvider(MakeSceneProvider(root, registry));
    providerSet = true;
    return engine.LoadScene(index);
  }
  // The scene becomes build index 0 in scenes/s0.json, so it is called "s0" when its JSON gives no
  // name.
  bool Load(const std::string& scene) { return LoadBuilt({scene}, 0); }

  SceneObject& Find(const std::string& name) {
    // Inactive objects are included because some tests load objects that are switched off, such as
    // Hub.
    SceneObject* o = engine.scene().FindObject(name, /*includeInactive=*/true);
    // Throwing ends the test with the missing name in its report, and lets callers use the result
    // without a null check.
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }

  // Declared before the engine, so it is destroyed after it and outlives the provider that was
  // built from it.
  ComponentRegistry registry;
  Engine engine;
  std::filesystem::path root;
  // Tells LoadBuilt whether the engine already has its provider.
  bool providerSet = false;
};

// One Probe has its fields set and a second, Plain, has none, so the same load shows both parsing
// and defaults.
TEST_F(SceneLoaderTest, EveryFieldKindLoadsAndUnsetFieldsKeepTheirDefaults) {
  Write("templates/spark.json", R"({"name": "Spark", "components": [{"type": "Marker", "_value": 5}]})");
  // The picture has to exist for its path to be accepted, but loading a scene does not decode it,
  // so these bytes are enough.
  Write("pictures/face.png", "not really a png");
  // Probe refers to "hub", "arm" and "button" by id, and "arm" is a nested child: ids cover the
  // whole file, not just the roots. This is an ASSERT because the rest of the test uses the loaded
  // objects.
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Button", "id": "button", "components": [{"type": "Marker"}]},
    {"name": "Hub", "id": "hub", "active": false, "layer": 6,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
     "children": [{"name": "Arm", "id": "arm"}]},
    {"name": "Probe", "components": [{"type": "Probe",
      "_flag": true, "_count": 42, "_speed": 3, "_label": "hello",
      "_size": [1, 2], "_offset": [1, 2, 3], "_plane": [1, 2, 3, 4],
      "_tint": "#FF800080", "_turn": [10, 20, 30], "_mood": "Sleepy",
      "_target": "hub", "_anchor": "arm", "_marker": "button",
      "_spawn": "templates/spark.json",
      "_curve": [{"time": 0, "value": 0, "out": 1}, {"time": 1, "value": 2, "in": 0.5}],
      "_portrait": "pictures/face.png",
      "_onPress": {"target": "button", "action": "Press"},
      "_joints": ["hub", "arm", null], "_numbers": [1, 2, 3],
      "_palette": ["#000000", [0, 0.5, 1, 1]], "_effects": ["templates/spark.json"]}]},
    {"name": "Plain", "components": [{"type": "Probe"}]}
  ]})"))
      << engine.lastLoadError();

  // The scene gives no name, so it takes that of its file without the extension.
  EXPECT_EQ(engine.scene().name(), "s0");
  // Button, Hub, Probe and Plain; Arm hangs below Hub and is not a root.
  EXPECT_EQ(engine.scene().roots().size(), 4u);
  SceneObject& hub = Find("Hub");
  SceneObject& arm = Find("Arm");
  Marker* button = Find("Button").GetComponent<Marker>();
  EXPECT_FALSE(hub.activeSelf());
  EXPECT_EQ(hub.layer(), 6);
  EXPECT_EQ(hub.transform().localPosition(), Vec3(1, 2, 3));
  // A single number for the scale applies to the three axes.
  EXPECT_EQ(hub.transform().localScale(), Vec3(2, 2, 2));
  // The dot product of two unit quaternions is 1 when they are the same rotation, which leaves
  // room for rounding that a direct comparison would not.
  EXPECT_NEAR(glm::dot(hub.transform().localRotation(), Euler(0, 90, 0)), 1.0f, 1e-6f);
  EXPECT_EQ(arm.transform().parent(), &hub.transform());

  Probe& p = *Find("Probe").GetComponent<Probe>();
  EXPECT_TRUE(p.created);  // the scene woke up after it was built
  EXPECT_TRUE(p._flag);
  EXPECT_EQ(p._count, 42);
  // A whole number in the JSON is accepted for a float field; the reverse, a fraction for an int,
  // is an error in the table below.
  EXPECT_EQ(p._speed, 3.0f);
  EXPECT_EQ(p._label, "hello");
  EXPECT_EQ(p._size, Vec2(1, 2));
  EXPECT_EQ(p._offset, Vec3(1, 2, 3));
  EXPECT_EQ(p._plane, Vec4(1, 2, 3, 4));
  // Eight digits are red, green, blue and alpha: FF is 255/255 = 1, 80 is 128/255, 00 is 0, and
  // the last 80 is an alpha of 128/255.
  EXPECT_EQ(p._tint, Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
  // The absolute value is taken because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(p._turn, Euler(10, 20, 30))), 1.0f, 1e-6f);
  EXPECT_EQ(p._mood, Mood::Sleepy);
  // The type of the field decides what an id leads to: the object itself here, its transform for
  // _anchor and its Marker component for _marker.
  EXPECT_EQ(p._target.Get(), &hub);
  EXPECT_EQ(p._anchor.Get(), &arm.transform());
  EXPECT_EQ(p._marker.Get(), button);
  ASSERT_TRUE(p._spawn);
  EXPECT_EQ(p._spawn->path(), "templates/spark.json");
  ASSERT_EQ(p._curve.keys().size(), 2u);
  EXPECT_EQ(p._curve.keys()[0].outTangent, 1.0f);
  EXPECT_EQ(p._curve.keys()[1].inTangent, 0.5f);
  // Time 1 falls exactly on the second key, so the curve gives that key's value whatever the
  // tangents are.
  EXPECT_EQ(p._curve.Evaluate(1.0f), 2.0f);
  EXPECT_EQ(p._portrait.path, "pictures/face.png");
  EXPECT_EQ(p._onPress.target.Get(), button);
  EXPECT_EQ(p._onPress.action, "Press");
  // Loading stores the target and the action's name; the registry turns the name into a call, and
  // the press counted below proves that it arrived.
  EXPECT_TRUE(registry.Invoke(*p._onPress.target, p._onPress.action));
  EXPECT_EQ(button->presses, 1);
  ASSERT_EQ(p._joints.size(), 3u);
  EXPECT_EQ(p._joints[0].Get(), &hub);
  EXPECT_EQ(p._joints[1].Get(), &arm);
  // A null in a list keeps its place as an empty reference, so the list still has three items.
  EXPECT_TRUE(p._joints[2].IsEmpty());
  EXPECT_EQ(p._numbers, (std::vector<int>{1, 2, 3}));
  // Six digits leave alpha at 1, and the list form gives its four components directly.
  EXPECT_EQ(p._palette, (std::vector<Color>{Color(0, 0, 0, 1), Color(0, 0.5f, 1, 1)}));
  ASSERT_EQ(p._effects.size(), 1u);
  EXPECT_EQ(p._effects[0], p._spawn);  // one cached template, however often it is named

  const Probe& plain = *Find("Plain").GetComponent<Probe>();
  // These are the values the Probe class starts with; a field left out of the JSON must not be
  // reset to zero.
  EXPECT_EQ(plain._count, 7);
  EXPECT_EQ(plain._speed, 1.5f);
  EXPECT_EQ(plain._label, "default");
  EXPECT_EQ(plain._tint, Color(1.0f));
  EXPECT_TRUE(plain._joints.empty());
}

// Red changes its copy of the template in several ways and r2 is placed unchanged beside it, so a
// change that leaked into the template or the other copy would show.
TEST_F(SceneLoaderTest, TemplateEntriesOverrideTheirRootAndIdsReachInsideInstances) {
  // The two Markers are there on purpose: entries of the same type have to be told apart by their
  // order. "self" is an id on the template's own root.
  Write("templates/runner.json", R"({"name": "Runner", "id": "self",
    "components": [{"type": "Probe", "_count": 1, "_target": "hand"}, {"type": "Marker", "_value": 1}, {"type": "Marker", "_value": 2}],
    "children": [{"name": "Hand", "id": "hand", "components": [{"type": "Marker", "_value": 9}]}]})");
  // Watcher reaches into instances with "instance id/inner id", which keeps the two copies of
  // "hand" apart.
  ASSERT_TRUE(Load(R"({"objects": [
    {"template": "templates/runner.json", "id": "r1", "name": "Red", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "Probe", "_label": "red"}, {"type": "Marker", "_value": 10}, {"type": "Marker", "_value": 20}],
     "children": [{"name": "Hat"}]},
    {"template": "templates/runner.json", "id": "r2"},
    {"name": "Watcher", "components": [{"type": "Probe", "_target": "r1/hand", "_marker": "r2/hand", "_joints": ["r1", "r2/self"]}]}
  ]})"))
      << engine.lastLoadError();

  const auto& roots = engine.scene().roots();
  ASSERT_EQ(roots.size(), 3u);
  SceneObject& red = *roots[0];
  SceneObject& blue = *roots[1];
  EXPECT_EQ(red.name(), "Red");
  // r2 gives no name of its own, so it keeps the template's.
  EXPECT_EQ(blue.name(), "Runner");
  EXPECT_EQ(red.transform().localPosition(), Vec3(5, 0, 0));
  // The template's own child comes first, and Hat, added by the scene entry, follows it.
  ASSERT_EQ(red.transform().childCount(), 2u);
  SceneObject& redHand = red.transform().GetChild(0).object();
  EXPECT_EQ(red.transform().GetChild(1).object().name(), "Hat");
  SceneObject& blueHand = blue.transform().GetChild(0).object();

  const Probe& redProbe = *red.GetComponent<Probe>();
  // Changing _label on the entry leaves the template's _count alone: an override touches just the
  // fields it lists.
  EXPECT_EQ(redProbe._count, 1);  // from the template
  EXPECT_EQ(redProbe._label, "red");
  EXPECT_EQ(redProbe._target.Get(), &redHand);  // a template's ids point into its own copy
  // "hand" was resolved separately for this copy; pointing at Red's hand would mean that the
  // copies share references.
  EXPECT_EQ(blue.GetComponent<Probe>()->_target.Get(), &blueHand);
  std::vector<Marker*> redMarkers, blueMarkers;
  red.GetComponents(redMarkers);
  blue.GetComponents(blueMarkers);
  ASSERT_EQ(redMarkers.size(), 2u);
  // The first Marker entry changes the template's first Marker, from 1 to 10, and the second entry
  // the second, from 2 to 20. Nothing is added, so the count stays at two.
  EXPECT_EQ(redMarkers[0]->_value, 10);
  EXPECT_EQ(redMarkers[1]->_value, 20);
  EXPECT_EQ(blueMarkers[0]->_value, 1);
  EXPECT_EQ(blueMarkers[1]->_value, 2);

  const Probe& watcher = *Find("Watcher").GetComponent<Probe>();
  EXPECT_EQ(watcher._target.Get(), &redHand);
  // A path into an instance follows the same rule as a plain id: the Marker field gets the
  // component on that object.
  EXPECT_EQ(watcher._marker.Get(), blueHand.GetComponent<Marker>());
  ASSERT_EQ(watcher._joints.size(), 2u);
  EXPECT_EQ(watcher._joints[0].Get(), &red);
  // "r2/self" names the template root's own id inside r2, which is the same object as "r2".
  EXPECT_EQ(watcher._joints[1].Get(), &blue);
}

TEST_F(SceneLoaderTest, TemplatesAreCachedAndBuildDormantCopiesThatInstantiateWakes) {
  Write("templates/runner.json", R"({"name": "Runner", "components": [{"type": "Probe", "_target": "hand"}],
    "children": [{"name": "Hand", "id": "hand"}]})");
  // A loader of its own, without the engine's provider, so that the template cache can be watched
  // directly.
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  TemplateRef first = loader.LoadTemplate("templates/runner.json", errors);
  ASSERT_TRUE(first) << errors.front();
  // Not valid JSON, so the next load can succeed only if it comes from the cache. A template that
  // loaded well is not read again by this loader.
  Write("templates/runner.json", "this file is no longer read");
  EXPECT_EQ(loader.LoadTemplate("templates/runner.json", errors), first);
  EXPECT_TRUE(errors.empty());

  // Build places the objects in the scene but leaves them dormant: `created` stays false until
  // Wake. References can thus be filled in before component code runs.
  SceneObject& dormant = first->Build(engine.scene(), nullptr);
  EXPECT_FALSE(dormant.GetComponent<Probe>()->created);
  engine.scene().Wake(dormant);
  EXPECT_TRUE(dormant.GetComponent<Probe>()->created);

  // Instantiate does both steps, so its copies are awake on return and stand where the caller
  // asked.
  SceneObject& a = Instantiate(engine, *first, Vec3(1, 0, 0), kIdentity);
  SceneObject& b = Instantiate(engine, *first, Vec3(2, 0, 0), kIdentity);
  EXPECT_TRUE(a.GetComponent<Probe>()->created);
  // Both copies come from one cached template, yet each has its reference set to its own child.
  EXPECT_EQ(a.GetComponent<Probe>()->_target.Get(), &a.transform().GetChild(0).object());
  EXPECT_EQ(b.GetComponent<Probe>()->_target.Get(), &b.transform().GetChild(0).object());
  EXPECT_EQ(b.transform().position(), Vec3(2, 0, 0));
}

// A collider kept for a later phase ships switched off: in a template, in a scene, or
// switched by a template entry either way; the copies code spawns come out the same.
TEST_F(SceneLoaderTest, AComponentEntryMayStartSwitchedOffAndAnOverrideMaySwitchIt) {
  // The enabled pattern here is off, on, off. The Markers differ so that a mix-up in their order
  // would be seen.
  Write("templates/part.json", R"({"name": "Part", "components": [
    {"type": "Probe", "enabled": false, "_count": 3}, {"type": "Marker"}, {"type": "Marker", "enabled": false}]})");
  ASSERT_TRUE(Load(R"({"objects": [
    {"template": "templates/part.json", "name": "AsShipped"},
    {"template": "templates/part.json", "name": "Switched",
     "components": [{"type": "Probe", "enabled": true}, {"type": "Marker", "enabled": false}]},
    {"name": "Plain", "components": [{"type": "Marker", "enabled": false}, {"type": "Marker", "_value": 2}]}
  ]})"))
      << engine.lastLoadError();
  // Lists the enabled flags in component order, so one comparison checks the value and the
  // position of them.
  auto states = [](SceneObject& o) {
    std::vector<bool> on;
    for (auto& c : o.components()) on.push_back(c->enabled());
    return on;
  };
  EXPECT_EQ(states(Find("AsShipped")), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Find("AsShipped").GetComponent<Probe>()->_count, 3) << "fields are read all the same";
  // A component that starts switched off is in place with its fields read, but is not live.
  EXPECT_FALSE(Find("AsShipped").GetComponent<Probe>()->IsLive());
  // The Probe went on and the first Marker off as the entry asks; the second Marker keeps the
  // template's off.
  EXPECT_EQ(states(Find("Switched")), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(states(Find("Plain")), (std::vector<bool>{false, true}));

  // Goes through a separate loader and Instantiate, the way code spawns copies, and must give the
  // same pattern as the scene did.
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  TemplateRef part = loader.LoadTemplate("templates/part.json", errors);
  ASSERT_TRUE(part) << errors.front();
  EXPECT_EQ(states(Instantiate(engine, *part)), (std::vector<bool>{false, true, false}));
}

// A field merely refers to a template, so naming itself causes no endless building. A template
// that lists itself among its children is refused, as the TemplateInsideItself case shows.
TEST_F(SceneLoaderTest, ATemplateMayNameItselfInAField) {
  Write("templates/spawner.json",
        R"({"name": "Spawner", "components": [{"type": "Probe", "_spawn": "templates/spawner.json"}]})");
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  TemplateRef t = loader.LoadTemplate("templates/spawner.json", errors);
  ASSERT_TRUE(t) << errors.front();
  SceneObject& o = Instantiate(engine, *t);
  const TemplateRef& again = o.GetComponent<Probe>()->_spawn;
  // The field leads back to the very template being used, not to a second one read from the same
  // file.
  EXPECT_EQ(again, t);
  // Spawning from the field shows that the reference is complete and usable, not a placeholder
  // left from loading.
  SceneObject& child = Instantiate(engine, *again);
  EXPECT_EQ(child.name(), "Spawner");
}

TEST_F(SceneLoaderTest, ABadSceneLeavesTheRunningSceneAlone) {
  // Scene 0 is good and becomes the running one. Scene 1 has a sound object first and a broken one
  // second, so the error turns up after there was something to build.
  ASSERT_TRUE(LoadBuilt({R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})",
                         R"({"objects": [{"name": "Half", "components": [{"type": "Probe"}]},
                                         {"name": "Broken", "components": [{"type": "Probe", "_target": "nobody"}]}]})"},
                        0));
  EXPECT_FALSE(engine.LoadScene(1));
  // The pointer counts from zero: objects/1 is Broken, the second object, and components/0 its
  // Probe.
  EXPECT_EQ(engine.lastLoadError(),
            "scenes/s1.json: /objects/1/components/0/_target: no object has the id 'nobody' in this file; "
            "give the object \"id\": \"nobody\" or fix the reference");
  EXPECT_EQ(engine.scene().name(), "s0");
  EXPECT_NE(engine.scene().FindObject("Keeper"), nullptr);
  // Half was valid on its own, but nothing of a refused scene may reach the running one. Inactive
  // objects are searched too, so a dormant leftover would be found.
  EXPECT_EQ(engine.scene().FindObject("Half", true), nullptr);
}

TEST_F(SceneLoaderTest, BuildIndexesOutsideTheListAreRefused) {
  // Starts at index 1, which shows that scenes need not be loaded in order. The second scene's own
  // "name" wins over the file name "s1".
  ASSERT_TRUE(LoadBuilt({R"({"objects": []})", R"({"name": "First level", "objects": []})"}, 1));
  EXPECT_EQ(engine.scene().name(), "First level");
  EXPECT_EQ(engine.scene().buildIndex(), 1);
  // Two scenes make 0 and 1 the valid indexes, so 2 is the first one outside.
  EXPECT_FALSE(engine.LoadScene(2));
  EXPECT_EQ(engine.lastLoadError(),
            "build.json: /scenes: there is no scene with build index 2; the list has scenes 0 to 1");
}

// ---- one bad file, one message that names the file and the place

struct BadCase {
  // Also becomes part of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  // A path below scenes/level03.json turns that path into a folder, as one case does on purpose.
  std::map<std::string, std::string> files;  // written under assets/ besides the scene
  const char* scene;                         // scenes/level03.json; nullptr: no such file
  const char* message;                       // the first message starts with this
};
// Test listings show the case's name, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Combines the fixture's registry and assets folder with one table row per test, so rows share no
// files through the fixture's code.
class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

// Kept for the whole run: the table holds plain pointers.
const char* Keep(std::string text) {
  // A deque does not move its elements when it grows at the end, so the pointers handed out
  // earlier stay valid. A vector could move them, and short strings keep their characters inside
  // the object. Being a local static, it is created on first use, which is while the table is
  // being built.
  static std::deque<std::string> kept;
  return kept.emplace_back(std::move(text)).c_str();
}
// `levels` objects, each the only child of the one before; `innermost` sits in the last.
std::string Chain(int levels, const std::string& innermost = "") {
  // Chain(2, "X") gives {"name": "n", "children": [{"name": "n", "children": [X]}]}. With an empty
  // `innermost` the last object has an empty list of children.
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
  s += innermost;
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}
// Where the object `depth` levels below /objects/0 sits.
std::string ChainPointer(int depth) {
  // ChainPointer(2) gives /objects/0/children/0/children/0. Depth 0 is level 1, so with a limit of
  // 256 levels the first object too deep sits at ChainPointer(256), on level 257.
  std::string p = "/objects/0";
  for (int i = 0; i < depth; ++i) p += "/children/0";
  return p;
}

TEST_P(BadSceneTest, GivesOneClearMessage) {
  const BadCase& c = GetParam();
  for (auto& [path, text] : c.files) Write(path, text);
  // A null scene leaves the path as it is: missing, or the folder made by the files above.
  if (c.scene) Write("scenes/level03.json", c.scene);
  // A new loader for each row, so no template cached by another row can hide an error.
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  // A refused scene must be reported by the result as well as by the list of errors.
  EXPECT_FALSE(loader.LoadScene("scenes/level03.json", errors));
  ASSERT_FALSE(errors.empty());
  // Compares the start of the first message, so a row may stop before a long tail such as the list
  // of a type's fields. substr shortens itself when the message is the shorter one, and the check
  // then fails instead of throwing.
  EXPECT_EQ(errors.front().substr(0, std::string(c.message).size()), c.message) << errors.front();
}

// Rows give the file, the place as a JSON pointer and what was expected. In NotJson, column 16 is
// the brace after the trailing comma: two spaces, then {"name": "a", fill columns 1 to 15. In the
// last row, 100 objects hold a template of 200 levels placed at level 101, and 100 + 200 = 300 is
// over 256, although each file is within the limit alone. The rows with very deep input also show
// that it ends in a message and not in an exhausted stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"UnreadableFile", {}, nullptr, "scenes/level03.json: cannot read: No such file or directory"},
        BadCase{"FolderInsteadOfAFile",
                {{"scenes/level03.json/inside.json", "{}"}},
                nullptr,
                "scenes/level03.json: cannot read: it is a folder, not a file"},
        BadCase{"NotJson",
                {},
                "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
                "scenes/level03.json: line 2, column 16: not valid JSON: syntax error while parsing object key"},
        BadCase{"EmptyFile", {}, "", "scenes/level03.json: line 1, column 1: not valid JSON: the file is empty"},
        BadCase{"KeyGivenTwice",
                {},
                R"({"objects": [{"name": "a", "name": "b"}]})",
                "scenes/level03.json: /objects/0/name: this key is given twice in the same object; keep one"},
        BadCase{"NoObjectList",
                {},
                R"({"object": []})",
                "scenes/level03.json: /object: unknown key 'object' (did you mean 'objects'?); a scene file takes: "
                "objects, name"},
        BadCase{"UnknownObjectKey",
                {},
                R"({"objects": [{"nmae": "a"}]})",
                "scenes/level03.json: /objects/0/nmae: unknown key 'nmae' (did you mean 'name'?); an object takes: "
                "name, id, "
                "active, layer, transform, components, children"},
        BadCase{"LayerOutOfRange",
                {},
                R"({"objects": [{"name": "a", "layer": 40}]})",
                "scenes/level03.json: /objects/0/layer: expects a layer number from 0 to 31, got the number 40"},
        BadCase{"UnknownComponentType",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Prob"}]}]})",
                "scenes/level03.json: /objects/0/components/0/type: unknown component type 'Prob'; close names: Probe"},
        BadCase{"UnknownField",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_sped": 2}]}]})",
                "scenes/level03.json: /objects/0/components/0/_sped: unknown field '_sped' on Probe (did you mean "
                "'_speed'?); "
                "its fields are: _flag, _count, _speed, _label,"},
        BadCase{"EnabledNotABool",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "enabled": "no"}]}]})",
                "scenes/level03.json: /objects/0/components/0/enabled: expects true or false, got the string \"no\""},
        BadCase{"WrongValueType",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_joints": 3}]}]})",
                "scenes/level03.json: /objects/0/components/0/_joints: expects a list of object ids, got the number 3"},
        BadCase{"WrongListElement",
                {},
                R"({"objects": [{"name": "a", "id": "a", "components": [{"type": "Probe", "_joints": ["a", 5]}]}]})",
                "scenes/level03.json: /objects/0/components/0/_joints/1: expects an object id (a string) or null, got "
                "the number 5"},
        BadCase{"FractionForInt",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_count": 2.5}]}]})",
                "scenes/level03.json: /objects/0/components/0/_count: expects a whole number, got the number 2.5"},
        BadCase{
            "NumberOutsideItsRange",
            {},
            R"({"objects": [{"name": "a", "components": [{"type": "Gauge", "_level": 1.5}]}]})",
            "scenes/level03.json: /objects/0/components/0/_level: expects a number from 0 to 1, got the number 1.5"},
        BadCase{"WholeNumberBelowItsLeast",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Gauge", "_notches": 0}]}]})",
                "scenes/level03.json: /objects/0/components/0/_notches: expects a whole number of at least 1, got the "
                "number 0"},
        BadCase{"EnumNamesAreCaseSensitive",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_mood": "calm"}]}]})",
                "scenes/level03.json: /objects/0/components/0/_mood: expects one of Calm, Angry, Sleepy (names are "
                "case-sensitive), got the string \"calm\" (did you mean 'Calm'?)"},
        BadCase{
            "ColourIn255s",
            {},
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_tint": [255, 0, 0, 1]}]}]})",
            "scenes/level03.json: /objects/0/components/0/_tint: colour components go from 0 to 1, got [255,0,0,1]; "
            "for 0-255 values write \"#RRGGBB\""},
        BadCase{"BadHexColour",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_tint": "#GG0000"}]}]})",
                "scenes/level03.json: /objects/0/components/0/_tint: expects a colour: \"#RRGGBB\""},
        BadCase{"NumberTooLargeForAFloatField",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_speed": 1e300}]}]})",
                "scenes/level03.json: /objects/0/components/0/_speed: the number 1e+300 is out of range: numbers go "
                "from about "
                "-3.4e38 to 3.4e38"},
        BadCase{"NumberTooLargeInAPosition",
                {},
                R"({"objects": [{"name": "a", "transform": {"position": [1e300, 0, 0]}}]})",
                "scenes/level03.json: /objects/0/transform/position/0: the number 1e+300 is out of range"},
        BadCase{"NumberTooLargeAsTheWholeScale",
                {},
                R"({"objects": [{"name": "a", "transform": {"scale": -1e39}}]})",
                "scenes/level03.json: /objects/0/transform/scale: the number -1e+39 is out of range"},
        BadCase{"NumberTooLargeInAVectorField",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_offset": [0, 0, 4e38]}]}]})",
                "scenes/level03.json: /objects/0/components/0/_offset/2: the number 4e+38 is out of range"},
        BadCase{"NumberBeyondAnyNumberInAVector",
                {},
                R"({"objects": [{"name": "a", "transform": {"position": [0, 1e999, 0]}}]})",
                "scenes/level03.json: /objects/0/transform/position/1: not a finite number"},
        BadCase{"APositionPastWhatALevelSpans",
                {},
                R"({"objects": [{"name": "a", "transform": {"position": [0, 10001, 0]}}]})",
                "scenes/level03.json: /objects/0/transform/position/1: expects a number from -10000 to 10000, got the "
                "number 10001"},
        BadCase{"ATurnPastARevolution",
                {},
                R"({"objects": [{"name": "a", "transform": {"rotation": [0, -720, 0]}}]})",
                "scenes/level03.json: /objects/0/transform/rotation/1: expects a number from -360 to 360"},
        BadCase{"ANegativeScale",
                {},
                R"({"objects": [{"name": "a", "transform": {"scale": -1}}]})",
                "scenes/level03.json: /objects/0/transform/scale: expects a number from 0 to 100, got the number -1"},
        BadCase{"VectorItemOutsideItsRange",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Holder", "_box": [1, 1e20, -1]}]}]})",
                "scenes/level03.json: /objects/0/components/0/_box/1: expects a number from 0 to 10000, got the number "
                "1e+20"},
        BadCase{
            "NumberTooLargeInACurveKey",
            {},
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_curve": [{"time": 0, "value": 1, "in": 1e300}]}]}]})",
            "scenes/level03.json: /objects/0/components/0/_curve/0/in: the number 1e+300 is out of range"},
        BadCase{"CurveKeyWithoutValue",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_curve": [{"time": 0}]}]}]})",
                "scenes/level03.json: /objects/0/components/0/_curve/0: a curve key needs \"value\""},
        BadCase{
            "DanglingId",
            {},
            R"({"objects": [{"name": "g", "id": "gate1"}, {"name": "a", "components": [{"type": "Probe", "_target": "gate"}]}]})",
            "scenes/level03.json: /objects/1/components/0/_target: no object has the id 'gate' in this file (did you "
            "mean "
            "'gate1'?)"},
        BadCase{"DuplicateId",
                {},
                R"({"objects": [{"name": "a", "id": "a"}, {"name": "b", "children": [{"name": "c", "id": "a"}]}]})",
                "scenes/level03.json: /objects/1/children/0/id: duplicate id 'a': it is already used at /objects/0/id; "
                "ids must "
                "be unique in a file"},
        BadCase{"NamedComponentMissingOnTarget",
                {},
                R"({"objects": [{"name": "p", "id": "cam", "components": [{"type": "Door"}]},
                   {"name": "a", "components": [{"type": "Watcher", "_watched": {"object": "cam", "type": "Probe"}}]}]})",
                "scenes/level03.json: /objects/1/components/0/_watched/type: object 'cam' has no Probe component (it "
                "has: Door)"},
        BadCase{"NamedComponentOfTheWrongKind",
                {},
                R"({"objects": [{"name": "p", "id": "cam", "components": [{"type": "Marker"}, {"type": "Door"}]},
                   {"name": "a", "components": [{"type": "Watcher", "_watched": {"object": "cam", "type": "Marker"}}]}]})",
                "scenes/level03.json: /objects/1/components/0/_watched/type: Marker is not a Behaviour component"},
        BadCase{"NamedComponentWithAStrayKey",
                {},
                R"({"objects": [{"name": "p", "id": "cam", "components": [{"type": "Door"}]},
                   {"name": "a", "components": [{"type": "Watcher", "_watched": {"object": "cam", "kind": "Door"}}]}]})",
                "scenes/level03.json: /objects/1/components/0/_watched: expects"},
        BadCase{
            "ComponentMissingOnTarget",
            {},
            R"({"objects": [{"name": "p", "id": "plain"}, {"name": "a", "components": [{"type": "Probe", "_marker": "plain"}]}]})",
            "scenes/level03.json: /objects/1/components/0/_marker: object 'plain' has no Marker component (it has: "
            "none)"},
        BadCase{
            "ReachIntoAPlainObject",
            {},
            R"({"objects": [{"name": "p", "id": "plain"}, {"name": "a", "components": [{"type": "Probe", "_target": "plain/x"}]}]})",
            "scenes/level03.json: /objects/1/components/0/_target: 'plain' is not a template instance, so \"plain/x\" "
            "cannot "
            "reach into it"},
        BadCase{"UnknownIdInsideTemplate",
                {{"templates/spark.json", R"({"name": "Spark", "id": "core"})"}},
                R"({"objects": [{"template": "templates/spark.json", "id": "s"},
                                {"name": "a", "components": [{"type": "Probe", "_target": "s/cor"}]}]})",
                "scenes/level03.json: /objects/1/components/0/_target: template 'templates/spark.json' has no id 'cor' "
                "(did you "
                "mean 'core'?); its ids are: core"},
        BadCase{"UnknownAction",
                {},
                R"({"objects": [{"name": "b", "id": "b", "components": [{"type": "Marker"}]},
                                {"name": "a", "components": [{"type": "Probe", "_onPress": {"target": "b", "action": "Pres"}}]}]})",
                "scenes/level03.json: /objects/1/components/0/_onPress/action: unknown action 'Pres' on object 'b' "
                "(did you mean "
                "'Press'?); its components' actions are: Press"},
        BadCase{"MissingPicture",
                {},
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_portrait": "pictures/x.png"}]}]})",
                "scenes/level03.json: /objects/0/components/0/_portrait: missing picture \"pictures/x.png\": there is "
                "no such file "
                "in assets/"},
        BadCase{"MissingTemplate",
                {{"templates/car.json", R"({"name": "Car"})"}},
                R"({"objects": [{"template": "templates/carr.json"}]})",
                "scenes/level03.json: /objects/0/template: missing template \"templates/carr.json\": there is no such "
                "file in "
                "assets/ (did you mean 'templates/car.json'?)"},
        BadCase{
            "MissingTemplateInAField",
            {},
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_effects": ["templates/none.json"]}]}]})",
            "scenes/level03.json: /objects/0/components/0/_effects/0: missing template \"templates/none.json\""},
        BadCase{
            "AbsoluteTemplatePath",
            {},
            R"({"objects": [{"template": "/etc/passwd.json"}]})",
            "scenes/level03.json: /objects/0/template: bad template path \"/etc/passwd.json\": absolute paths are not "
            "allowed; write it relative to assets/"},
        BadCase{"TemplatePathLeavingAssets",
                {},
                R"({"objects": [{"template": "templates/../../secret.json"}]})",
                "scenes/level03.json: /objects/0/template: bad template path \"templates/../../secret.json\": \"..\" "
                "is not "
                "allowed: paths cannot leave assets/"},
        BadCase{"ErrorInsideATemplateNamesTheTemplate",
                {{"templates/bad.json", R"({"name": "Bad", "components": [{"type": "Marker", "_valu": 1}]})"}},
                R"({"objects": [{"template": "templates/bad.json"}]})",
                "templates/bad.json: /components/0/_valu: unknown field '_valu' on Marker (did you mean '_value'?); "
                "its fields "
                "are: _value"},
        BadCase{"TemplateInsideItself",
                {{"templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop.json"}]})"}},
                R"({"objects": [{"template": "templates/loop.json"}]})",
                "templates/loop.json: /children/0/template: template \"templates/loop.json\" contains itself "
                "(templates/loop.json -> templates/loop.json)"},
        BadCase{
            "OverrideOfAComponentTheTemplateLacks",
            {{"templates/spark.json", R"({"name": "Spark", "components": [{"type": "Marker"}]})"}},
            R"({"objects": [{"template": "templates/spark.json", "components": [{"type": "Probe", "_count": 1}]}]})",
            "scenes/level03.json: /objects/0/components/0/type: the root of template 'templates/spark.json' has no "
            "Probe "
            "component to change (it has: Marker)"},
        BadCase{"ObjectsNestedTooDeep",
                {},
                Keep(R"({"objects": [)" + Chain(10000) + "]}"),
                Keep("scenes/level03.json: " + ChainPointer(256) +
                     ": objects nest more than 256 levels deep here; keep object trees shallower")},
        BadCase{"DeeplyNestedListsInAField",
                {},
                Keep(R"({"objects": [{"name": "a", "components": [{"type": "Probe", "_joints": )" +
                     std::string(100000, '[') + std::string(100000, ']') + "}]}]}"),
                "scenes/level03.json: /objects/0/components/0/_joints/0: expects an object id (a string) or null, got "
                "a list "
                "of 1 item"},
        BadCase{"TemplateNestedTooDeepWhereItIsPlaced",
                {{"templates/tower.json", Chain(200)}},
                Keep(R"({"objects": [)" + Chain(100, R"({"template": "templates/tower.json"})") + "]}"),
                Keep("scenes/level03.json: " + ChainPointer(100) +
                     "/template: template 'templates/tower.json' is 200 levels deep, so here, at level 101, its "
                     "objects would "
                     "nest more than 256 levels deep")}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The table above looks at the first message only; here the length and order of the whole list are
// checked.
TEST_F(SceneLoaderTest, EveryProblemOfAFileIsReportedNotOnlyTheFirst) {
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  // Takes the text directly, with no file written; the path serves to name the source in the
  // messages.
  loader.LoadSceneText(
      R"({"objects": [{"name": "a", "layer": -1, "components": [{"type": "Nope"}, {"type": "Probe", "_flag": 1}]}]})",
      "scenes/x.json", errors);
  // One for the layer, one for the unknown type and one for _flag. An unknown component must not
  // stop the components after it from being checked.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "scenes/x.json: /objects/0/layer: expects a layer number from 0 to 31, got the number -1");
  // Only the start is compared, since a hint with close names may follow.
  EXPECT_EQ(errors[1].rfind("scenes/x.json: /objects/0/components/0/type: unknown component type 'Nope'", 0), 0u);
  EXPECT_EQ(errors[2], "scenes/x.json: /objects/0/components/1/_flag: expects true or false, got the number 1");
}

TEST_F(SceneLoaderTest, ABrokenTemplateIsReadOnceHoweverManyScenesNameItAndEachIsTold) {
  Write("templates/broken.json", R"({"name": "B", "components": [{"type": "Marker", "_value": "x"}]})");
  // The fault is reported under the template's own path, because that is the file to correct.
  const std::string own = "templates/broken.json: /components/0/_value: expects a whole number, got the string \"x\"";
  DataLoader loader(root, registry);
  // Both scenes go through one loader, so the second meets a template already known to be broken.
  for (const char* scene : {"scenes/a.json", "scenes/b.json"}) {
    Write(scene, R"({"objects": [{"name": "n"}, {"template": "templates/broken.json"}]})");
    // A new list for each scene: the second must be given the template's own error again and not
    // just a note that it was reported before.
    std::vector<std::string> errors;
    EXPECT_FALSE(loader.LoadScene(scene, errors));
    // The template's error comes first and then the place in the scene that uses it, which makes
    // "reported above" true.
    EXPECT_EQ(errors,
              (std::vector<std::string>{own, std::string(scene) +
                                                 ": /objects/1/template: template \"templates/broken.json\" has errors "
                                                 "(reported above)"}));
  }
  // Two scenes used the template, but its unchanged file was checked once.
  EXPECT_EQ(loader.templates().filesChecked(), 1u);
}

TEST_F(SceneLoaderTest, AFailedTemplateIsCheckedAgainOnceATemplateItUsesIsFixed) {
  // The fault is in the inner template, whose layer is past 31; the outer one fails only because
  // it uses it.
  Write("templates/inner.json", R"({"name": "I", "layer": 40})");
  Write("templates/outer.json", R"({"name": "O", "children": [{"template": "templates/inner.json"}]})");
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader.LoadTemplate("templates/outer.json", errors));
  EXPECT_FALSE(loader.LoadTemplate("templates/outer.json", errors));
  // One check each for outer and inner. The repeated load of unchanged files adds none, or this
  // would be 4.
  EXPECT_EQ(loader.templates().filesChecked(), 2u);
  // Only the inner file changes. The outer file's bytes are the same as before, so comparing those
  // alone would keep the old failure for good.
  Write("templates/inner.json", R"({"name": "I", "layer": 4})");
  // Emptied so that the errors of the failed loads are not mixed with those of the next one.
  errors.clear();
  TemplateRef outer = loader.LoadTemplate("templates/outer.json", errors);
  ASSERT_TRUE(outer) << errors.front();
  // A layer of 4 on the child proves that the corrected inner file was read, not just that the
  // outer one passed.
  EXPECT_EQ(Instantiate(engine, *outer).transform().GetChild(0).object().layer(), 4);
}

TEST_F(SceneLoaderTest, AMissingNameIsNeverOfferedAsWhatWasMeant) {
  // A link to nowhere is listed beside the templates but is no template.
  std::filesystem::create_directories(root / "templates");
  // The link's target does not exist, so a folder listing shows car.json but the file cannot be
  // opened. Searching that listing for close names would find the missing name itself.
  std::filesystem::create_symlink(root / "gone.json", root / "templates/car.json");
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader.LoadSceneText(R"({"objects": [{"template": "templates/car.json"}]})", "scenes/x.json", errors));
  // The full text is compared, so a trailing "did you mean" with the same name would fail the
  // test.
  EXPECT_EQ(errors,
            std::vector<std::string>{"scenes/x.json: /objects/0/template: missing template \"templates/car.json\": "
                                     "there is no such file in assets/"});
}

// A failure is remembered only while the file stays as it was. This is the opposite of a template
// that loaded well, which stays cached even when its file changes.
TEST_F(SceneLoaderTest, AFailedTemplateIsCheckedAgainOnceFixed) {
  Write("templates/t.json", R"({"name": "T", "components": [{"type": "Marker", "_value": "x"}]})");
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader.LoadTemplate("templates/t.json", errors));
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "templates/t.json: /components/0/_value: expects a whole number, got the string \"x\""}));
  // Same template and component, with the string replaced by a number, so the one thing that
  // changed is the fault.
  Write("templates/t.json", R"({"name": "T", "components": [{"type": "Marker", "_value": 3}]})");
  errors.clear();
  // Uses the same loader that has just failed; a new one would read the file anyway and prove
  // nothing.
  TemplateRef t = loader.LoadTemplate("templates/t.json", errors);
  ASSERT_TRUE(t);
  // Reads the value from a built copy, to show that the corrected content is what the template now
  // holds.
  EXPECT_EQ(Instantiate(engine, *t).GetComponent<Marker>()->_value, 3);
}

}  // namespace
