/*
 * Checks that DumpComponent turns a live component back into the JSON it was loaded from. Build
 * wraps a component's text in a small scene, has DataLoader make a recipe of it, builds that into
 * a Scene, hands the scene to the engine and returns the Probe found there. Dumps are compared as
 * parsed JSON, so spacing does not count. References are written as object ids, which a test may
 * supply through a function.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/DataLoader.h"
#include "engine/data/FieldDump.h"
#include "tests/engine/data/TempAssets.h"
#include "tests/engine/data/TestComponents.h"

using namespace eng;
using namespace datatest;

namespace {

// Every field set, each written the way the dump writes it.
const char* const kProbe = R"({"type": "Probe",
  "_flag": true, "_count": -3, "_speed": 0.1, "_label": "hi",
  "_size": [1.5, 2], "_offset": [0, -1, 2.25], "_plane": [1, 2, 3, 4],
  "_tint": "#FF800080", "_turn": [10, 20, 30], "_mood": "Angry",
  "_target": "hub", "_anchor": "arm", "_marker": "button",
  "_spawn": "templates/spark.json",
  "_curve": [{"time": 0, "value": 0, "in": 0, "out": 1}, {"time": 1, "value": 2, "in": 0.5, "out": 0}],
  "_portrait": "pictures/face.png",
  "_onPress": {"target": "button", "action": "Press"},
  "_joints": ["hub", null, "arm"], "_numbers": [1, 2, 3],
  "_palette": ["#000000", [0, 0.5, 1, 1]], "_effects": ["templates/spark.json"]})";

class FieldDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    RegisterTestComponents(registry);
    root = FreshDir("assets");
    // The probe text names this template and the picture below, so both are put in place before a
    // scene is loaded.
    WriteFile(root / "templates/spark.json", R"({"name": "Spark"})");
    WriteFile(root / "pictures/face.png", "png");
  }
  // Builds a scene whose ids equal the object names, with `probe` on the object "probe".
  Probe& Build(const std::string& probe) {
    // These objects are what the probe's references point at. As ids and names agree, a dump made
    // without an id function can be compared with the source text directly.
    const std::string scene = R"({"objects": [
      {"name": "button", "id": "button", "components": [{"type": "Marker"}]},
      {"name": "hub", "id": "hub", "children": [{"name": "arm", "id": "arm"}]},
      {"name": "probe", "components": [)" +
                              probe + "]}]}";
    DataLoader loader(root, registry);
    std::vector<std::string> errors;
    auto recipe = loader.LoadSceneText(scene, "scene", errors);
    // An ASSERT needs a function that returns void, and this one returns a reference; GoogleTest
    // reports the exception as a failure of the test.
    if (!recipe) throw std::runtime_error(errors.front());
    auto s = std::make_unique<Scene>(recipe->name);
    recipe->build(*s);
    engine.SetScene(std::move(s));
    // The Probe belongs to the scene now in the engine. A second Build puts another scene there,
    // so do not keep the reference across it.
    return *engine.scene().FindObject("probe")->GetComponent<Probe>();
  }

  ComponentRegistry registry;
  Engine engine;
  std::filesystem::path root;
};

TEST_F(FieldDumpTest, AComponentDumpsBackToTheJsonThatLoadedIt) {
  // The palette covers both ways of writing a colour: 0.5 * 255 is 127.5, which no hex byte can
  // hold, so that colour must come back as an array.
  const Json source = Json::parse(kProbe);
  const Json dumped = DumpComponent(Build(kProbe), {}, registry);
  EXPECT_EQ(dumped, source) << dumped.dump(2);
  // ...and the dump loads to the same component again.
  EXPECT_EQ(DumpComponent(Build(dumped.dump()), {}, registry), source);
}

TEST_F(FieldDumpTest, DefaultsDumpToo) {
  const Json dumped = DumpComponent(Build(R"({"type": "Probe"})"), {}, registry);
  // The keys missing from the text still appear in the dump, with the values a new Probe starts
  // with.
  EXPECT_EQ(dumped["_count"], 7);
  EXPECT_EQ(dumped["_speed"], 1.5);
  // Opaque white comes out with six digits, while the half transparent tint in kProbe needs eight.
  EXPECT_EQ(dumped["_tint"], "#FFFFFF");
  EXPECT_EQ(dumped["_turn"], Json::parse("[0, 0, 0]"));
  EXPECT_EQ(dumped["_target"], nullptr);
  EXPECT_EQ(dumped["_spawn"], nullptr);
  EXPECT_EQ(dumped["_onPress"], nullptr);
  // An empty list dumps as [], unlike an unset single reference, which dumps as null.
  EXPECT_EQ(dumped["_joints"], Json::array());
}

TEST_F(FieldDumpTest, OnlyASwitchedOffComponentDumpsItsSwitch) {
  EXPECT_EQ(DumpComponent(Build(R"({"type": "Probe", "enabled": false})"), {}, registry)["enabled"], false);
  // A missing "enabled" means on, so the key is written only when it says false.
  EXPECT_FALSE(DumpComponent(Build(R"({"type": "Probe", "enabled": true})"), {}, registry).contains("enabled"));
}

TEST_F(FieldDumpTest, ReferencesUseTheGivenIds) {
  Probe& p = Build(R"({"type": "Probe", "_target": "hub", "_joints": ["arm"]})");
  // The added # shows that the text comes from this function and not from the ids in the scene
  // file. Entries of a list go through it as well.
  const Json dumped = DumpComponent(
      p, [](const SceneObject& o) { return "#" + o.name(); }, registry);
  EXPECT_EQ(dumped["_target"], "#hub");
  EXPECT_EQ(dumped["_joints"], Json::parse(R"(["#arm"])"));
}

// An object carrying several behaviours: the plain id takes the first, a named type any
// other, and each dumps back the way it was written.
TEST_F(FieldDumpTest, ANamedComponentOfAnObjectLoadsAndDumpsBack) {
  const char* const watcher = R"({"type": "Watcher", "_watched": {"object": "cam", "type": "Probe"},
    "_all": ["cam", {"object": "cam", "type": "Probe"}]})";
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  // The order of cam's components matters: Door stands first, so the plain id "cam" means Door,
  // and the Probe has to be named by its type.
  auto recipe = loader.LoadSceneText(std::string(R"({"objects": [
      {"name": "cam", "id": "cam", "components": [{"type": "Door"}, {"type": "Probe"}]},
      {"name": "w", "components": [)") + watcher +
                                         "]}]}",
                                     "scene", errors);
  // Stops the test here on a failed load, as the recipe is dereferenced next.
  ASSERT_TRUE(recipe) << errors.front();
  auto s = std::make_unique<Scene>(recipe->name);
  recipe->build(*s);
  engine.SetScene(std::move(s));
  SceneObject& cam = *engine.scene().FindObject("cam");
  Watcher& w = *engine.scene().FindObject("w")->GetComponent<Watcher>();
  // Compares addresses, so the reference must reach this very component and not just one of the
  // right type.
  EXPECT_EQ(w._watched.Get(), cam.GetComponent<Probe>());
  ASSERT_EQ(w._all.size(), 2u);
  EXPECT_EQ(w._all[0].Get(), cam.GetComponent<Door>());
  EXPECT_EQ(w._all[1].Get(), cam.GetComponent<Probe>());
  const Json dumped = DumpComponent(
      w, [](const SceneObject& o) { return o.name(); }, registry);
  // To match, the dump has to choose the short form for Door and the form with a type for Probe by
  // itself.
  EXPECT_EQ(dumped, Json::parse(watcher)) << dumped.dump(2);
}

}  // namespace
