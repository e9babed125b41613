#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Bitmap.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/e2e/RunGame.h"

// Runs the real program the way a player or a script would.
namespace fs = std::filesystem;

namespace {
using e2e::Outcome;
using e2e::ReadFile;
using e2e::RunGame;

class ProgramTest : public e2e::ScratchTest {};
}  // namespace

TEST_F(ProgramTest, AHeadlessRunFromAFreshDataDirBootsLoadsLevelOneAndCreatesBothKeys) {
  const Outcome r = RunGame("--headless --frames 120 --data-dir " + data.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto progress = nlohmann::json::parse(ReadFile(data / "progress.json"));
  EXPECT_EQ(progress, (nlohmann::json{{"GLOBAL_LEVEL", 1}, {"CURRENT_LEVEL", 1}})) << progress.dump();
}

// The boot and the level are told apart even when the level's scene is built where the
// boot's stood in memory.
TEST_F(ProgramTest, TimingTellsWhenEachSceneIsFirstDrawn) {
  const Outcome r = RunGame("--offscreen --timing --frames 70 --data-dir " + data.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::size_t boot = r.output.find("timing: first frame of boot drawn at ");
  const std::size_t level = r.output.find("timing: first frame of level01 drawn at ");
  ASSERT_NE(boot, std::string::npos) << r.output;
  ASSERT_NE(level, std::string::npos) << r.output;
  EXPECT_LT(boot, level);
}

TEST_F(ProgramTest, BadCommandLinesGetOneLineAndTheUsageWithExitCodeTwo) {
  for (const char* args : {"--bogus", "--frames many", "--frames", "--frames 2147483648", "--window 12", "--seed -3",
                           "--scene 16", "--levels 0", "--levels two", "--headless --screenshot shots"}) {
    const Outcome r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: scrap-rumble"), std::string::npos) << args;
  }
  const Outcome help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--validate"), std::string::npos);
  EXPECT_NE(help.output.find("--version"), std::string::npos);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ProgramTest, AnEmptyFolderIsRefusedRatherThanReadAsTheDefault) {
  for (const char* flag : {"--assets", "--data-dir", "--screenshot"}) {
    const Outcome r = RunGame("--offscreen --frames 1 " + std::string(flag) + " ''");
    EXPECT_EQ(r.exitCode, 2) << flag << "\n" << r.output;
    EXPECT_EQ(Lines(r.output).at(0), "scrap-rumble: " + std::string(flag) + " expects a folder, got an empty value");
  }
}

TEST_F(ProgramTest, APictureFolderThatCannotBeWrittenIsRefusedBeforeTheRunStarts) {
  std::ofstream(dir / "file") << "x";
  const struct {
    fs::path folder;
    const char* says;
  } cases[] = {
      {dir / "file", "it is a file, not a folder"},
      {dir / "file" / "shots", "cannot make the folder: "},
      {"/proc", "cannot write pictures there: "},  // not even root may write there
  };
  for (const auto& c : cases) {
    const Outcome r =
        RunGame("--offscreen --frames 30 --screenshot " + c.folder.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 1) << c.folder << "\n" << r.output;
    const std::vector<std::string> lines = Lines(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_EQ(lines[0].rfind("scrap-rumble: --screenshot " + c.folder.string() + ": " + c.says, 0), 0u) << lines[0];
    EXPECT_FALSE(fs::exists(data)) << "the run had started";
  }
}

TEST_F(ProgramTest, WithoutADisplayAWindowedStartSaysHowToRunWithoutOneAndStops) {
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "a graphics card could show the window on the console";
  // No --frames: a run that went on invisibly would only end at the timeout.
  const Outcome r = RunGame("--data-dir " + data.string(),
                            {.prefix = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY timeout 60"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  const std::vector<std::string> lines = Lines(r.output);
  ASSERT_EQ(lines.size(), 1u) << r.output;
  for (const char* says : {"there is no display", "--headless", "--offscreen"})
    EXPECT_NE(lines[0].find(says), std::string::npos) << says << "\n" << lines[0];
}

TEST_F(ProgramTest, ValidatePassesOnTheShippedDataAndNamesFileAndPathOnABrokenCopy) {
  const Outcome good = RunGame("--validate --assets " + std::string(SR_SOURCE_ASSETS));
  EXPECT_EQ(good.exitCode, 0) << good.output;

  const fs::path copy = dir / "assets";
  fs::copy(SR_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  const fs::path level = copy / "scenes" / "level03.json";
  std::string text = ReadFile(level);
  const std::string type = "\"type\": \"GameController\"";
  const auto at = text.find(type);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, type.size(), "\"type\": \"GameControler\"");
  std::ofstream(level) << text;
  std::ofstream(copy / "config" / "analytics.json") << R"({"enabled": "yes"})";
  std::ofstream(copy / "build.json")
      << R"({"scenes": ["scenes/boot.json", "scenes/level01.json", "scenes/level03.json"]})";
  const Outcome bad = RunGame("--validate --assets " + copy.string());
  EXPECT_NE(bad.exitCode, 0);
  for (const char* says : {"scenes/level03.json: /objects/", "GameControler",
                           "config/analytics.json: /enabled: bad value", "build.json: /scenes: expects 16 scenes"})
    EXPECT_NE(bad.output.find(says), std::string::npos) << says << "\n" << bad.output;
}

// Data files may hold comments; the copies written back here do without them.
nlohmann::json ReadData(const fs::path& p) {
  return nlohmann::json::parse(ReadFile(p), nullptr, true, /*ignore_comments=*/true);
}
void WriteData(const fs::path& p, const nlohmann::json& doc) { std::ofstream(p) << doc.dump(2); }

// Each object of a scene or template document, children included: f(object).
template <class F>
void ForEachObject(nlohmann::json& doc, F&& f) {
  auto walk = [&](auto& self, nlohmann::json& o) -> void {
    f(o);
    if (o.contains("children"))
      for (nlohmann::json& child : o["children"]) self(self, child);
  };
  if (doc.contains("objects"))
    for (nlohmann::json& o : doc["objects"]) walk(walk, o);
  else
    walk(walk, doc);
}
// The first component of `type` written in the document, or null.
nlohmann::json* FirstComponent(nlohmann::json& doc, const std::string& type) {
  nlohmann::json* found = nullptr;
  ForEachObject(doc, [&](nlohmann::json& o) {
    if (!found && o.contains("components"))
      for (nlohmann::json& c : o["components"])
        if (c.value("type", "") == type && !found) found = &c;
  });
  return found;
}

TEST_F(ProgramTest, ValidateRefusesALevelWithThreeRivalsACarLaneAlongZAndAPartWithoutItsTrigger) {
  const fs::path copy = dir / "assets";
  fs::copy(SR_SOURCE_ASSETS, copy, fs::copy_options::recursive);

  // A third rival in level 2, which ships with two: written on its level entry, whether the
  // level names its runners there or takes them from its template.
  nlohmann::json level = ReadData(copy / "scenes" / "level02.json");
  nlohmann::json* game = FirstComponent(level, "GameController");
  if (!game) {
    nlohmann::json& entry = level["objects"].at(0);
    entry["components"].push_back({{"type", "GameController"}});
    game = &entry["components"].back();
  }
  (*game)["_objectsToSpawn"] = {"templates/player.json", "templates/rival_red.json", "templates/rival_yellow.json",
                                "templates/rival_yellow.json"};
  WriteData(copy / "scenes" / "level02.json", level);

  // The first car lane turned to drive along z, and the head template without its trigger
  // on layer 6, wherever the levels keep their car spawner and part spawner.
  std::string lane, head;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::recursive_directory_iterator(copy / folder)) {
      if (entry.path().extension() != ".json") continue;
      nlohmann::json doc = ReadData(entry.path());
      if (nlohmann::json* spawner = FirstComponent(doc, "PartsSpawner"); spawner && head.empty())
        head = spawner->value("_head", "");
      nlohmann::json* cars = FirstComponent(doc, "CarSpawner");
      if (!cars || !lane.empty() || !cars->contains("_spawnPoints")) continue;
      const std::string id = (*cars)["_spawnPoints"].at(0).get<std::string>();
      ForEachObject(doc, [&](nlohmann::json& o) {
        if (o.value("id", "") != id) return;
        o["transform"]["rotation"] = {0, 0, 0};
        lane = o.value("name", "");
      });
      WriteData(entry.path(), doc);
    }
  ASSERT_FALSE(lane.empty()) << "no car lane found";
  ASSERT_FALSE(head.empty()) << "no part spawner found";
  nlohmann::json part = ReadData(copy / head);
  part["layer"] = 0;
  nlohmann::json kept = nlohmann::json::array();
  for (nlohmann::json& c : part["components"])
    if (c.value("type", "") != "SphereCollider") kept.push_back(c);
  part["components"] = kept;
  WriteData(copy / head, part);

  const Outcome r = RunGame("--validate --assets " + copy.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const std::string& says :
       {std::string("scenes/level02.json: /objects/0/components/0/_objectsToSpawn: at most 2 rivals, found 3"),
        "car lane '" + lane + "' heads 90 degrees off the x axis",
        head + ": /: a part needs a trigger SphereCollider on its root", head + ": /: the root is on layer 0"})
    EXPECT_NE(r.output.find(says), std::string::npos) << says << "\n" << r.output;
}

TEST_F(ProgramTest, ALevelThatCannotBeLoadedEndsTheRunWithAnError) {
  const fs::path copy = dir / "assets";
  fs::copy(SR_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  std::ofstream(copy / "scenes" / "level01.json")
      << R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})";
  // The boot scene loads; a second later it asks for level 1, which fails.
  const Outcome r = RunGame("--headless --frames 120 --assets " + copy.string() + " --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("stopped, a scene could not be loaded"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, ACorruptProgressFileIsKeptAsideAndTheGameStartsAfresh) {
  fs::create_directories(data);
  std::ofstream(data / "progress.json") << "{ not json";
  const Outcome r = RunGame("--headless --frames 120 --data-dir " + data.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(data / "progress.json.corrupt"));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(data / "progress.json"))["CURRENT_LEVEL"], 1);
}

TEST_F(ProgramTest, AHeadlessAutoplayRunOfLevelTwoPlaysItToTheResultsAndOnIntoLevelThree) {
  const Outcome r = RunGame("--headless --autoplay --seed 1 --scene 2 --frames 20000 --data-dir " + data.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> phases;
  for (const std::string& line : Lines(r.output))
    if (line.rfind("phase: ", 0) == 0) phases.push_back(line.substr(0, line.find(", frame")));
  ASSERT_GE(phases.size(), 7u) << r.output;
  EXPECT_EQ(std::vector<std::string>(phases.begin(), phases.begin() + 7),
            (std::vector<std::string>{"phase: Start (level02", "phase: RunningState (level02",
                                      "phase: BuildingState (level02", "phase: FightingState (level02",
                                      "phase: Endgame (level02", "phase: Results (level02", "phase: Start (level03"}))
      << r.output;
  // Each change is told once.
  EXPECT_EQ(std::set<std::string>(phases.begin(), phases.end()).size(), phases.size()) << r.output;
  // The level started by hand counts as the one stored next: every win since moved both
  // numbers on, so the progress names at least the last level the run reached.
  const nlohmann::json progress = nlohmann::json::parse(ReadFile(data / "progress.json"));
  const std::string last = phases.back().substr(phases.back().find("(level") + 6, 2);
  EXPECT_GE(progress["CURRENT_LEVEL"].get<int>(), 3);
  EXPECT_GE(progress["CURRENT_LEVEL"].get<int>(), std::stoi(last)) << r.output;
  EXPECT_EQ(progress["GLOBAL_LEVEL"], progress["CURRENT_LEVEL"]);
}

// A level started by hand has the services a launch through the boot scene brings along:
// the social client is started once and the level's start reaches the analytics queue.
TEST_F(ProgramTest, ALevelStartedWithSceneHasTheBootScenesServices) {
  for (const char* how : {"--headless", "--offscreen --window 135x240"}) {
    SCOPED_TRACE(how);
    fs::remove_all(data);
    const Outcome r =
        RunGame(std::string(how) + " --autoplay --seed 1 --scene 3 --frames 400 --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::size_t started = 0;
    for (const std::string& line : Lines(r.output))
      started += line.find("social network client started") != std::string::npos;
    EXPECT_EQ(started, 1u) << r.output;
    EXPECT_EQ(r.output.find("before the client started"), std::string::npos) << r.output;
    EXPECT_EQ(testcommon::AnalyticsEvents(data), std::vector<std::string>{"level:3:start"}) << r.output;
  }
}

// Reads a PNG's size from its header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& p) {
  const std::string bytes = ReadFile(p);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

TEST_F(ProgramTest, AnOffscreenRunTakesAPictureAtEachSceneAndPhaseAndAtTheEndInOrder) {
  const Outcome r = RunGame("--offscreen --frames 90 --window 270x480 --screenshot " + (dir / "shots").string() +
                            " --data-dir " + data.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "shots")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"000-boot-loaded.png", "001-level01-Start.png", "002-level01-end.png"}));
  for (const std::string& n : names) EXPECT_EQ(PngSize(dir / "shots" / n), std::make_pair(270, 480)) << n;
}

// An X server with no window manager: nobody but the game sizes its window.
class BareXServer {
 public:
  explicit BareXServer(const std::string& screen) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipeFds[0]);
      const std::string fd = std::to_string(pipeFds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // -noreset: SDL opens a first connection only to look and closes it, and the server
      // would otherwise reset as its last client leaves.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               nullptr);
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The number and its newline come in two writes, and closing early would kill the
    // server at the second: read up to the newline.
    std::string number;
    char c = 0;
    while (pid_ > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    if (c == '\n' && !number.empty()) display_ = ":" + number;
    ::close(pipeFds[0]);
  }
  ~BareXServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // ":N", or empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST_F(ProgramTest, FullscreenWithoutAWindowManagerDrawsTheWholeScreen) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
  BareXServer server("800x600x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  // What is looked at is the picture: under the sanitizers, the leak check at the exit of a
  // program on X (Mesa's and D-Bus's threads still winding down) now and then crashes the
  // checker itself.
  const std::string env =
      "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + server.display() +
      " timeout 60";
  const Outcome r =
      RunGame("--fullscreen --frames 5 --screenshot " + (dir / "shots").string() + " --data-dir " + data.string(),
              {.prefix = env});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  eng::Bitmap picture;
  std::string error;
  ASSERT_TRUE(eng::LoadBitmapFile((dir / "shots" / "001-boot-end.png").string(), picture, error)) << error;
  ASSERT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(800, 600));
  // The boot scene's sky reaches every corner; outside a window left at its windowed size
  // the picture is black.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{797, 2}, std::pair{2, 597}, std::pair{797, 597}}) {
    const std::uint8_t* p = picture.PixelFromBottom(x, y);
    EXPECT_GT(p[0] + p[1] + p[2], 100) << "pixel " << x << "," << y << " is black";
  }
}
