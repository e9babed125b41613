#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/RunGame.h"

// The files a run writes on the player's say, and what a refused run leaves behind.
namespace fs = std::filesystem;

namespace {
using e2e::Outcome;
using e2e::ReadFile;

class OutputFileTest : public e2e::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
  }
  fs::path fifo;
};

// The run's own time, a hang cut off by `timeout` well past the second it is allowed.
Outcome Timed(const std::string& args, double& seconds, const std::string& prefix = "") {
  const auto start = std::chrono::steady_clock::now();
  const Outcome r = e2e::RunGame(args, {.prefix = prefix + " timeout 10"});
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}
}  // namespace

// Nothing reads the pipe: opening it for writing the ordinary way would wait for ever.
TEST_F(OutputFileTest, APipeADeviceOrAFolderIsRefusedAtOnceWithWhatItIs) {
  const struct {
    std::string flag;
    fs::path file;
    std::string says;
  } cases[] = {
      {"--record", fifo, "a named pipe, not a file"},       {"--sound-log", fifo, "a named pipe, not a file"},
      {"--record", "/dev/null", "a device, not a file"},    {"--sound-log", "/dev/full", "a device, not a file"},
      {"--record", dir / "folder", "a folder, not a file"}, {"--sound-log", dir / "folder", "a folder, not a file"},
  };
  for (const auto& c : cases) {
    double seconds = 0;
    const std::string args =
        "--headless --frames 60 --data-dir " + data.string() + " " + c.flag + " " + c.file.string();
    const Outcome r = Timed(args, seconds);
    EXPECT_EQ(r.exitCode, 1) << args << "\n" << r.output;
    EXPECT_LT(seconds, 1.0) << args;
    EXPECT_NE(r.output.find("scrap-rumble: " + c.flag + " " + c.file.string() + ": " + c.says), std::string::npos)
        << args << "\n"
        << r.output;
    EXPECT_EQ(r.output.find("phase:"), std::string::npos) << args << " played:\n" << r.output;
  }
}

// A disk that stops taking the file (here a limit on file size the shell sets, with the
// signal it sends ignored, so the write itself fails as on a full disk).
TEST_F(OutputFileTest, AWriteThatFailsStopsTheRunWithTheFileAndTheReason) {
  for (const char* flag : {"--sound-log", "--record"}) {
    const fs::path file = dir / (std::string(flag + 2) + ".out");
    const Outcome r = e2e::RunGame("--headless --autoplay --seed 3 --scene 2 --frames 3000 --data-dir " +
                                       data.string() + " " + flag + " " + file.string(),
                                   {.prefix = "trap '' XFSZ; ulimit -f 1;"});
    EXPECT_EQ(r.exitCode, 1) << flag << "\n" << r.output;
    EXPECT_NE(r.output.find(file.string() + ": File too large"), std::string::npos) << flag << "\n" << r.output;
    EXPECT_EQ(r.output.find("state hash:"), std::string::npos) << flag << ": a run cut short has no end state\n"
                                                               << r.output;
    EXPECT_EQ(r.output.find("phase: Results"), std::string::npos) << flag << " played on:\n" << r.output;
  }
}

// Each way a run can be refused, with each option that would write progress or settings:
// the files stay byte for byte as they were, and an existing output file keeps its content.
TEST_F(OutputFileTest, ARefusedRunLeavesProgressSettingsAndOutputFilesAsTheyWere) {
  fs::create_directories(data);
  const std::string progress = "{\"CURRENT_LEVEL\": 3, \"GLOBAL_LEVEL\": 7}\n";
  const std::string settings = "{\"sound\": true}\n";
  std::ofstream(dir / "not-a-folder") << "x";
  std::ofstream(dir / "damaged.replay") << "scrap-rumble replay\nformat 1\ngame 1.0.0\nseed seven\n";
  const fs::path oldLog = dir / "old.log";
  const fs::path assets = dir / "assets";
  fs::copy(SR_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  std::ofstream(assets / "scenes" / "boot.json") << R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})";
  const struct {
    const char* name;
    std::string refusing;
    std::string prefix;
  } refusals[] = {
      {"record into a pipe", "--headless --record " + fifo.string()},
      {"sound log into a folder", "--headless --sound-log " + (dir / "folder").string()},
      {"pictures into a file", "--offscreen --screenshot " + (dir / "not-a-folder").string()},
      {"no display", "--sound-log " + oldLog.string(), "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"},
      {"a damaged replay", "--headless --replay " + (dir / "damaged.replay").string()},
      {"a scene past the last", "--headless --scene 99"},
      {"a scene that cannot be loaded", "--headless --assets " + assets.string() + " --sound-log " + oldLog.string()},
  };
  for (const auto& refusal : refusals) {
    for (const char* writing : {"--reset-progress", "--scene 4", "--mute"}) {
      const std::string w = writing;
      if (refusal.refusing.find("--replay") != std::string::npos && w != "--mute") continue;  // refused as a bad line
      std::ofstream(data / "progress.json") << progress;
      std::ofstream(data / "settings.json") << settings;
      std::ofstream(oldLog) << "an old log\n";
      const std::string args = refusal.refusing + " " + w + " --frames 30 --data-dir " + data.string();
      const Outcome r = e2e::RunGame(args, {.prefix = refusal.prefix + " timeout 10"});
      EXPECT_NE(r.exitCode, 0) << refusal.name << " with " << w << "\n" << r.output;
      EXPECT_EQ(ReadFile(data / "progress.json"), progress) << refusal.name << " with " << w << "\n" << r.output;
      EXPECT_EQ(ReadFile(data / "settings.json"), settings) << refusal.name << " with " << w << "\n" << r.output;
      EXPECT_EQ(ReadFile(oldLog), "an old log\n") << refusal.name << " with " << w;
    }
  }
  // A new output file claimed before a later refusal is not left behind, empty.
  const fs::path fresh = dir / "fresh.replay";
  const Outcome r = e2e::RunGame("--record " + fresh.string() + " --sound-log " + (dir / "folder").string() +
                                 " --headless --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_FALSE(fs::exists(fresh));
}
