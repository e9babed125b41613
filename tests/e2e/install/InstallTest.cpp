#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/Bitmap.h"
#include "tests/e2e/RunGame.h"

// Installs this build the way a packager does and runs the installed game as a player would:
// from some other folder, with no --assets.
namespace fs = std::filesystem;

namespace {
using e2e::Outcome;
using e2e::ReadFile;
using e2e::Shell;

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class InstallTest : public ::testing::Test {
 protected:
  // One install for the whole suite: every test reads it, none changes it.
  static void SetUpTestSuite() {
    root = e2e::ScratchRoot() / ("sr-install-" + std::to_string(::getpid()));
    fs::remove_all(root);
    prefix = root / "prefix";
    installed = Shell(std::string(SR_CMAKE_COMMAND) + " --install " + SR_BUILD_DIR + " --prefix " + prefix.string());
  }
  static void TearDownTestSuite() { fs::remove_all(root); }
  void SetUp() override { ASSERT_EQ(installed.exitCode, 0) << installed.output; }

  // Runs the installed program from `cwd` with a data folder of its own.
  static Outcome Run(const fs::path& program, const std::string& args, const fs::path& cwd = "/") {
    return e2e::Exec(program, args, {.cwd = cwd});
  }

  static inline fs::path root, prefix;
  static inline Outcome installed;
};

TEST_F(InstallTest, PutsTheGameItsDataADesktopEntryAndTheIconsInTheUsualPlacesAndNothingElse) {
  EXPECT_EQ(Entries(prefix), (std::set<std::string>{"bin", "share"}));
  EXPECT_EQ(Entries(prefix / "bin"), (std::set<std::string>{"scrap-rumble"})) << "no tests, benchmarks or tools";
  EXPECT_EQ(Entries(prefix / "share"), (std::set<std::string>{"applications", "doc", "icons", "man", "scrap-rumble"}));
  EXPECT_EQ(Entries(prefix / "share/doc/scrap-rumble"), (std::set<std::string>{"changelog.gz", "copyright"}));
  EXPECT_EQ(Entries(prefix / "share/man"), (std::set<std::string>{"man6"}));
  EXPECT_EQ(Entries(prefix / "share" / "scrap-rumble"), (std::set<std::string>{"assets"}));
  // The whole data tree, file for file.
  const fs::path shipped(SR_SOURCE_ASSETS);
  for (const auto& e : fs::recursive_directory_iterator(shipped)) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(ReadFile(prefix / "share/scrap-rumble/assets" / fs::relative(e.path(), shipped)), ReadFile(e.path()))
        << fs::relative(e.path(), shipped);
  }

  const fs::path desktop = prefix / "share/applications/scrap-rumble.desktop";
  const std::string entry = ReadFile(desktop);
  for (const char* line : {"Name=Scrap Rumble\n", "Exec=scrap-rumble\n", "Icon=scrap-rumble\n",
                           "Categories=Game;ActionGame;\n", "Comment="})
    EXPECT_NE(entry.find(line), std::string::npos) << line << "\n" << entry;
  const Outcome valid = Shell("desktop-file-validate " + desktop.string());
  EXPECT_EQ(valid.exitCode, 0) << valid.output;
  EXPECT_EQ(valid.output, "") << "warnings or hints";

  // Each icon is its size, clear in the corners and solid in the middle, so it sits on any
  // desktop as a shape of its own rather than a square.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    const fs::path png = prefix / "share/icons/hicolor" / (n + "x" + n) / "apps/scrap-rumble.png";
    eng::Bitmap icon;
    std::string error;
    ASSERT_TRUE(eng::LoadBitmapFile(png.string(), icon, error)) << error;
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(icon.PixelFromBottom(0, 0)[3], 0) << png;
    EXPECT_EQ(icon.PixelFromBottom(size - 1, size - 1)[3], 0) << png;
    EXPECT_EQ(icon.PixelFromBottom(size / 2, size / 2)[3], 255) << png;
  }
}

TEST_F(InstallTest, TheInstalledGameStartsFromAnyFolderOnItsOwnData) {
  const fs::path program = prefix / "bin/scrap-rumble";
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  for (const fs::path& cwd : {fs::path("/"), elsewhere}) {
    const Outcome version = Run(program, "--version", cwd);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "scrap-rumble " SR_GAME_VERSION "\n") << cwd;
  }
  const std::string data = fs::weakly_canonical(prefix / "share/scrap-rumble/assets").string();
  for (const char* run : {"--headless --autoplay --seed 1 --scene 2 --frames 300",
                          "--offscreen --autoplay --seed 1 --scene 2 --frames 30"}) {
    for (const fs::path& cwd : {fs::path("/"), elsewhere}) {
      const Outcome r = Run(program, std::string(run) + " --data-dir " + (root / "data").string(), cwd);
      EXPECT_EQ(r.exitCode, 0) << run << " from " << cwd << "\n" << r.output;
      EXPECT_NE(r.output.find("game data: " + data + "\n"), std::string::npos) << run << " from " << cwd << "\n"
                                                                               << r.output;
      // Drawn, the name tags' portraits are read from the same data, wherever the game started.
      EXPECT_EQ(r.output.find("\nerror: "), std::string::npos) << run << " from " << cwd << "\n" << r.output;
    }
  }
  const Outcome check = Run(program, "--validate", elsewhere);
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The manual page is the program's own --help: every option it lists has its entry, with
// its argument, under the game's section 6.
TEST_F(InstallTest, TheManualPageListsEveryOptionOfTheProgramsHelp) {
  const Outcome page = Shell("zcat " + (prefix / "share/man/man6/scrap-rumble.6.gz").string());
  ASSERT_EQ(page.exitCode, 0) << page.output;
  EXPECT_EQ(page.output.rfind(".TH SCRAP\\-RUMBLE 6 ", 0), 0u) << page.output.substr(0, 80);
  const Outcome help = Run(prefix / "bin/scrap-rumble", "--help");
  ASSERT_EQ(help.exitCode, 0);
  const auto roff = [](std::string text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
  };
  int options = 0;
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  --", 0) != 0) continue;
    ++options;
    const std::string flag = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_NE(page.output.find(roff(flag)), std::string::npos) << flag;
    const std::string what = line.substr(line.find_first_not_of(' ', line.find("  ", 2)));
    EXPECT_NE(page.output.find(roff(what) + "\n"), std::string::npos) << what;
  }
  EXPECT_GE(options, 20);
  EXPECT_NE(page.output.find(".BI \"\\-\\-window \" WxH\n"), std::string::npos);
}

// The Debian package keeps the program in games/ beside bin/: from there it finds the same
// data, wherever it is started.
TEST_F(InstallTest, TheProgramInAGamesFolderFindsTheSameData) {
  const fs::path packaged = root / "packaged";
  fs::create_directories(packaged / "games");
  fs::copy_file(prefix / "bin/scrap-rumble", packaged / "games/scrap-rumble");
  fs::create_directory_symlink(prefix / "share", packaged / "share");
  const Outcome r =
      Run(packaged / "games/scrap-rumble", "--headless --frames 10 --data-dir " + (root / "data").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("game data: " + fs::weakly_canonical(prefix / "share/scrap-rumble/assets").string() + "\n"),
            std::string::npos)
      << r.output;
}

// A program away from the build folder that made it never falls back on the source tree:
// without data of its own it says where it looked, and an unpacked folder uses its own.
TEST_F(InstallTest, AProgramWithoutItsOwnDataSaysSoAndNeverReadsTheSourceTree) {
  const fs::path bare = root / "bare" / "bin";
  const fs::path unpacked = root / "unpacked";
  fs::create_directories(bare);
  fs::create_directories(unpacked);
  fs::copy_file(prefix / "bin/scrap-rumble", bare / "scrap-rumble");
  fs::copy_file(prefix / "bin/scrap-rumble", unpacked / "scrap-rumble");
  fs::copy(prefix / "share/scrap-rumble/assets", unpacked / "assets", fs::copy_options::recursive);

  const Outcome lost = Run(bare / "scrap-rumble", "--headless --frames 10 --data-dir " + (root / "data").string());
  EXPECT_EQ(lost.exitCode, 1) << lost.output;
  EXPECT_NE(lost.output.find("cannot find the game's assets"), std::string::npos) << lost.output;
  EXPECT_NE(lost.output.find((root / "bare/share/scrap-rumble/assets").string()), std::string::npos) << lost.output;
  EXPECT_NE(lost.output.find("--assets"), std::string::npos) << lost.output;
  EXPECT_EQ(lost.output.find(SR_SOURCE_ASSETS), std::string::npos) << lost.output;

  const Outcome own = Run(unpacked / "scrap-rumble", "--headless --frames 10 --data-dir " + (root / "data").string());
  EXPECT_EQ(own.exitCode, 0) << own.output;
  EXPECT_NE(own.output.find("game data: " + fs::weakly_canonical(unpacked / "assets").string() + "\n"),
            std::string::npos)
      << own.output;
}
}  // namespace
