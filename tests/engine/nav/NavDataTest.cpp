/*
 * Gives the data loader small level texts, each with one bad navigation component, and checks that
 * the level is refused. A case supplies the component entry and the end of the message; the test
 * wraps the entry in a one-object scene and puts the path in front of the message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "engine/nav/NavComponents.h"

using namespace eng;

namespace {

// Navigation data that would crash or hang the bake is refused when the level is read.
struct SizeCase {
  const char* name;
  const char* component;  // one component entry
  const char* message;    // after "level.json: /objects/0/components/0/"
};
// GoogleTest finds this overload by argument type and prints the case name with it; without it a
// failure would show the struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class NavDataTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(NavDataTest, IsRefusedWithItsPath) {
  ComponentRegistry registry;
  RegisterNavComponents(registry);
  DataLoader loader(std::filesystem::temp_directory_path() / "nav-data-test-assets", registry);
  std::vector<std::string> errors;
  const std::string scene =
      std::string(R"({"objects": [{"name": "n", "components": [)") + GetParam().component + "]}]}";
  EXPECT_FALSE(loader.LoadSceneText(scene, "level.json", errors));
  // The whole list is compared, so a second error for the same value fails as well.
  EXPECT_EQ(errors, std::vector<std::string>{std::string("level.json: /objects/0/components/0/") + GetParam().message});
}

// The zero cases show where the ranges differ: a box size may be 0, while a cell size or radius
// may not. The lambda turns case names into test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavDataTest,
    ::testing::Values(SizeCase{"FloorTooLargeToBake", R"({"type": "NavWalkable", "_size": [1e20, 0.4, 20]})",
                               "_size/0: expects a number from 0 to 10000, got the number 1e+20"},
                      SizeCase{"FloorThatWouldHangTheBake", R"({"type": "NavWalkable", "_size": [40, 0.4, 1e10]})",
                               "_size/2: expects a number from 0 to 10000, got the number 10000000000.0"},
                      SizeCase{"ObstacleOfNegativeSize", R"({"type": "NavObstacle", "_size": [1, -2, 1]})",
                               "_size/1: expects a number from 0 to 10000, got the number -2"},
                      SizeCase{"NoCellSize", R"({"type": "NavSettings", "_cellSize": 0})",
                               "_cellSize: expects a number from 0.01 to 1, got the number 0"},
                      SizeCase{"AgentWithoutRadius", R"({"type": "NavAgent", "_radius": 0})",
                               "_radius: expects a number from 0.001 to 10000, got the number 0"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
