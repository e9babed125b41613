/*
 * Runs ValidateData over a small assets tree and compares the messages it returns, where order
 * counts. SetUp registers the test components and writes a build list, three scenes and three
 * templates, two of those with faults; a test may then overwrite or add files before it validates.
 * An empty path list checks the whole tree, a filled one just the files named. GameDataChecks adds
 * the game's own rule for the build list and checks for files of other kinds.
 */
#include <gtest/gtest.h>

#include "engine/data/DataLoader.h"
#include "engine/data/DataValidator.h"
#include "tests/engine/data/TempAssets.h"
#include "tests/engine/data/TestComponents.h"

using namespace eng;
using namespace datatest;

namespace {

class ValidateDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents(registry);
    root = FreshDir("assets");
    Write("build.json", R"({"scenes": ["scenes/boot.json", "scenes/level01.json", "scenes/level02.json"]})");
    Write("scenes/boot.json", R"({"objects": [{"name": "Loader"}]})");
    Write("scenes/level01.json", R"({"objects": [{"template": "templates/broken.json"}]})");
    Write("scenes/level02.json",
          R"({"objects": [{"template": "templates/broken.json"}, {"template": "templates/good.json"}]})");
    Write("templates/good.json", R"({"name": "Good", "components": [{"type": "Marker", "_value": 1}]})");
    // Marker's _value is an int, so true is a fault. Both level scenes use this template, which
    // shows how one fault reaches several users.
    Write("templates/broken.json", R"({"name": "Broken", "components": [{"type": "Marker", "_value": true}]})");
    // No scene uses this one, so its fault comes out only when all templates are swept or the file
    // is named. It also sits in a subfolder, so the sweep has to go down into folders.
    Write("templates/sub/unused.json", R"({"name": "Unused", "layer": 99})");
  }
  void Write(const std::string& rel, const std::string& text) { WriteFile(root / rel, text); }

  ComponentRegistry registry;
  std::filesystem::path root;
};

TEST_F(ValidateDataTest, WithNoPathsChecksTheBuildListItsScenesAndEveryTemplate) {
  // The template's own fault is told once, ahead of the first scene that uses it; each scene then
  // gets only a line saying its reference is bad. The unused template comes last, as no scene
  // leads to it.
  EXPECT_EQ(
      ValidateData(root, {}, registry),
      (std::vector<std::string>{
          "templates/broken.json: /components/0/_value: expects a whole number, got true",
          "scenes/level01.json: /objects/0/template: template \"templates/broken.json\" has errors (reported above)",
          "scenes/level02.json: /objects/0/template: template \"templates/broken.json\" has errors (reported above)",
          "templates/sub/unused.json: /layer: expects a layer number from 0 to 31, got the number 99",
      }));
}

TEST_F(ValidateDataTest, GoodDataGivesNoMessages) {
  // Mending the two templates is enough, since the scenes had no faults but their references to
  // broken.json.
  Write("templates/broken.json", R"({"name": "Fixed"})");
  Write("templates/sub/unused.json", R"({"name": "Unused"})");
  EXPECT_EQ(ValidateData(root, {}, registry), std::vector<std::string>{});
}

TEST_F(ValidateDataTest, GivenPathsAreCheckedByWhatTheyHold) {
  EXPECT_TRUE(ValidateData(root, {"templates/good.json", "scenes/boot.json", "build.json"}, registry).empty());
  // Typed from the working folder, the path still names the file inside assets/.
  EXPECT_EQ(ValidateData(root, {(root / "templates/sub/unused.json").string()}, registry),
            std::vector<std::string>{
                "templates/sub/unused.json: /layer: expects a layer number from 0 to 31, got the number 99"});
  // This file exists, so the message can only come from where it lies. The messages keep the order
  // of the given paths, and the first failure does not stop the second check.
  const std::filesystem::path outside = root.parent_path() / "elsewhere.json";
  WriteFile(outside, "{}");
  const auto errors = ValidateData(root, {outside.string(), "scenes/none.json"}, registry);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], outside.string() + ": is not inside the assets folder " + root.string());
  EXPECT_EQ(errors[1].rfind("scenes/none.json: no such file", 0), 0u);
}

TEST_F(ValidateDataTest, SettingsFilesGoToTheirOwnCheckAndOtherFilesAreNotTakenForTemplates) {
  Write("config/settings.json", R"({"speed": "fast"})");
  Write("resources/Names.txt", "Ada\nBo\n");
  GameDataChecks game;
  // The check is handed a path it can open, a name to show and the list to add to. The exists test
  // fails if it gets the bare relative name instead, and the expected message would then not
  // appear.
  game.otherFiles.push_back({"config/settings.json", [](const std::filesystem::path& file, const std::string& shown,
                                                        std::vector<std::string>& errors) {
                               if (std::filesystem::exists(file)) errors.push_back(shown + ": /speed: bad value");
                             }});
  EXPECT_EQ(ValidateData(root, {"config/settings.json", "resources/Names.txt"}, registry, game),
            (std::vector<std::string>{"config/settings.json: /speed: bad value",
                                      "resources/Names.txt: is not a scene, template, build list or settings file"}));
  // The game's own rule for the build list holds however the path is typed.
  game.buildList = [](const std::vector<std::string>& scenes, std::vector<std::string>& errors) {
    // The list from SetUp has 3 scenes, so this rule adds its message on each run.
    if (scenes.size() != 16) errors.push_back("build.json: /scenes: too few");
  };
  EXPECT_EQ(ValidateData(root, {(root / "build.json").string()}, registry, game),
            std::vector<std::string>{"build.json: /scenes: too few"});
  // With no paths the settings and the build list are checked with everything else.
  const auto all = ValidateData(root, {}, registry, game);
  // Only the two ends are pinned: the build list is checked first and the other files last, with
  // the scene and template messages between.
  EXPECT_EQ(all.front(), "build.json: /scenes: too few");
  EXPECT_EQ(all.back(), "config/settings.json: /speed: bad value");
}

TEST_F(ValidateDataTest, ABadBuildListIsReported) {
  // Message indexes count from 0: entry 0 is good, entry 1 names a file that does not exist, and
  // entry 2 is a number. The unknown key is told ahead of the entries, and all three faults come
  // out of one run.
  Write("build.json", R"({"scenes": ["scenes/boot.json", "scenes/level9.json", 3], "extra": 1})");
  EXPECT_EQ(ValidateData(root, {"build.json"}, registry),
            (std::vector<std::string>{
                "build.json: /extra: unknown key 'extra'; the build list takes: scenes",
                "build.json: /scenes/1: missing scene \"scenes/level9.json\": there is no such file in assets/",
                "build.json: /scenes/2: expects a scene path such as \"scenes/level01.json\", got the number 3",
            }));
}

}  // namespace
