/*
 * Exercises the include check in two ways. The first test writes a small source tree into a
 * scratch folder, parses a hand-written arrows text and compares the violations Check returns with
 * the expected files, lines and messages. The second runs the same two calls on the real source
 * root and arrows file, and turns each violation into a test failure.
 */
#include "IncludeArrows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string; no error is raised here.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Removes what an earlier run left, since a stale source would be walked too and could add
// violations. The folder itself is created by the first Write.
fs::path Scratch(const std::string& name) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / name;
  fs::remove_all(dir);
  return dir;
}

}  // namespace

// Two phases over a core over the engine: a phase reaching sideways or core reaching up is
// named with its file, line and arrow; what the arrows allow, directly or through core, is not.
TEST(IncludeArrowsTest, AnIncludeTheArrowsDoNotAllowIsNamedWithItsLineAndWhereTheArrowsAreDeclared) {
  const fs::path root = Scratch("include_arrows_fixture");
  Write(root / "engine/core/Thing.h", "#pragma once\n#include <vector>\n");
  Write(root / "game/core/Spine.h", "#pragma once\n#include \"engine/core/Thing.h\"\n#include \"game/run/Runner.h\"\n");
  Write(root / "game/run/Runner.h", "#pragma once\n");
  Write(root / "game/run/Runner.cpp",
        "#include \"game/run/Runner.h\"\n"
        "#include \"game/core/Spine.h\"\n"
        "#include \"engine/core/Thing.h\"\n"
        "// #include \"game/battle/Robot.h\" was here once\n"
        "#include \"game/battle/Robot.h\"\n");
  // The blanks around the # check that an indented, spaced directive is still recognised.
  Write(root / "game/battle/Robot.h", "#pragma once\n  #  include \"game/nowhere/Gadget.h\"\n");
  const auto folders = arrows::ParseArrows(
      "# folder declared-in deps\n"
      "engine/core engine/core/CMakeLists.txt\n"
      "game/core game/CMakeLists.txt engine/core\n"
      "game/run game/CMakeLists.txt game/core\n"
      "game/battle game/CMakeLists.txt game/core\n");

  const std::vector<arrows::Violation> found = arrows::Check(root, folders);

  // Fatal on a mismatch, because the lines below index three elements. Their order is by path, so
  // battle precedes core and run.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].file + ":" + std::to_string(found[0].line), "game/battle/Robot.h:2");
  EXPECT_NE(found[0].message.find("no library owns game/nowhere"), std::string::npos) << found[0].message;
  EXPECT_EQ(found[1].file + ":" + std::to_string(found[1].line), "game/core/Spine.h:3");
  EXPECT_NE(found[1].message.find("the arrow game/core -> game/run is not allowed"), std::string::npos)
      << found[1].message;
  EXPECT_EQ(found[2].file + ":" + std::to_string(found[2].line), "game/run/Runner.cpp:5");
  EXPECT_EQ(found[2].message.rfind("game/run/Runner.cpp:5: includes \"game/battle/Robot.h\"", 0), 0u)
      << found[2].message;
  EXPECT_NE(found[2].message.find("the arrow game/run -> game/battle is not allowed"), std::string::npos);
  EXPECT_NE(found[2].message.find("declared in game/CMakeLists.txt"), std::string::npos) << found[2].message;
}

// The arrows the build wrote from the libraries' DEPS hold for the whole tree.
TEST(IncludeArrowsTest, TheTreeKeepsToTheArrowsItsLibrariesDeclare) {
  const auto folders = arrows::ParseArrows(Read(SR_ARROWS_FILE));
  // An unreadable or empty arrows file would yield no folders, hence no violations, and the loop
  // below would pass without checking anything.
  ASSERT_GE(folders.size(), 20u) << "every engine and game folder declares its arrows";
  for (const arrows::Violation& v : arrows::Check(SR_SOURCE_ROOT, folders)) ADD_FAILURE() << v.message;
}
