#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/RunGame.h"

// The sounds a real run of the program starts, read back from its --sound-log.
namespace fs = std::filesystem;

namespace {
using e2e::Outcome;
using e2e::RunGame;

struct Line {
  long frame;
  double time;
  std::string kind, name;
};

std::vector<Line> ReadLog(const fs::path& p) {
  std::vector<Line> lines;
  std::ifstream in(p);
  std::string frameWord, timeWord;
  Line l;
  for (std::string text; std::getline(in, text);) {
    std::istringstream s(text);
    if (s >> frameWord >> l.frame >> timeWord >> l.time >> l.kind >> l.name)
      lines.push_back(l);
    else
      ADD_FAILURE() << "not a sound log line: " << text;
  }
  return lines;
}

// The first line of each name, in the order they came.
std::map<std::string, std::size_t> FirstOf(const std::vector<Line>& lines) {
  std::map<std::string, std::size_t> first;
  for (std::size_t i = 0; i < lines.size(); ++i) first.emplace(lines[i].name, i);
  return first;
}

class SoundLogTest : public e2e::ScratchTest {
 protected:
  std::string Common() const { return "--data-dir " + data.string() + " --sound-log " + (dir / "sounds.log").string(); }
};
}  // namespace

TEST_F(SoundLogTest, AHeadlessLevelLogsItsSoundsInTheOrderTheyHappen) {
  const Outcome r = RunGame("--headless --autoplay --seed 1 --scene 2 --levels 1 " + Common());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("sound: headless, no sound device opened; sounds are only logged"), std::string::npos)
      << r.output;
  const std::vector<Line> lines = ReadLog(dir / "sounds.log");
  ASSERT_FALSE(lines.empty());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_LE(lines[i - 1].frame, lines[i].frame) << "line " << i;
    ASSERT_LE(lines[i - 1].time, lines[i].time) << "line " << i;
  }
  // Each step of the level is heard after the one it follows.
  const char* story[] = {"music_run", "part_pickup", "part_deliver", "base_complete", "board_snap",  "music_battle",
                         "punch",     "punch_hit",   "knockout",     "win_sting",     "results_grow"};
  const auto first = FirstOf(lines);
  for (std::size_t i = 0; i < std::size(story); ++i) {
    ASSERT_TRUE(first.count(story[i])) << story[i] << " was never played";
    if (i > 0) {
      EXPECT_LT(first.at(story[i - 1]), first.at(story[i])) << story[i - 1] << " before " << story[i];
    }
  }
  // The run's loop plays from the run's start to the fight, the fight's to the knock-out.
  EXPECT_EQ(lines.front().kind, "music");
  long pickups = 0;
  for (const Line& l : lines) pickups += l.name == "part_pickup";
  EXPECT_GE(pickups, 5) << "the player alone brings five parts home";
  // The fight is over at the knock-out: the bot's press on the results' button (a tap like
  // any other) swings no fist that is heard, nor does the winner's own flourish.
  for (std::size_t i = first.at("knockout"); i < lines.size(); ++i)
    EXPECT_NE(lines[i].name, "punch") << "frame " << lines[i].frame << ", after the knock-out";
  EXPECT_TRUE(first.count("button_press")) << "the results' button was pressed";
}

TEST_F(SoundLogTest, ADrawnRunPlaysThroughTheDeviceOrRunsSilentWithOneLine) {
  struct Case {
    const char* driver;
    const char* says;
  } cases[] = {{"disk", "sound: playing through disk"}, {"nosuch", "sound: off ("}};
  for (const Case& c : cases) {
    const fs::path raw = dir / "out.raw";
    const Outcome r =
        RunGame("--offscreen --autoplay --seed 1 --scene 2 --frames 240 " + Common(),
                {.prefix = std::string("SDL_AUDIODRIVER=") + c.driver + " SDL_DISKAUDIOFILE=" + raw.string()});
    ASSERT_EQ(r.exitCode, 0) << c.driver << ": " << r.output;
    std::size_t said = 0;
    for (std::size_t at = r.output.find("sound: "); at != std::string::npos; at = r.output.find("sound: ", at + 1))
      ++said;
    EXPECT_EQ(said, 1u) << c.driver << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.driver << ": " << r.output;
    // Heard or not, the log is the same story.
    const std::vector<Line> lines = ReadLog(dir / "sounds.log");
    ASSERT_FALSE(lines.empty()) << c.driver;
    EXPECT_EQ(lines.front().name, "music_run") << c.driver;
  }
  // The disk driver wrote what the mixer made: the run's music is in it.
  std::ifstream in(dir / "out.raw", std::ios::binary);
  std::vector<float> samples;
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  ASSERT_FALSE(samples.empty());
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f);
  EXPECT_LT(peak, 1.0f);
}
