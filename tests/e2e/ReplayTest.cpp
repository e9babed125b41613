#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/RunGame.h"

// Records runs of the real program and plays them back, as a player sharing a replay would.
namespace fs = std::filesystem;

namespace {
using e2e::Outcome;
using e2e::ReadFile;

// When a run ends with both, stderr comes before stdout in the output.
Outcome Exec(const std::string& args) { return e2e::RunGame(args, {.prefix = "SDL_VIDEODRIVER=offscreen"}); }

// The run's last line must be the hash; returns its digits, empty when it is not there.
std::string LastLineHash(const std::string& output) {
  static const std::regex kLast("state hash: ([0-9a-f]{16})\n$");
  std::smatch m;
  return std::regex_search(output, m, kLast) ? m[1].str() : "";
}

class ReplayTest : public e2e::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::create_directories(data);
  }
  // A short bot run, recorded; its hash.
  std::string Record(const fs::path& file, const std::string& how = "--headless --frames 400") {
    const Outcome r =
        Exec(how + " --autoplay --seed 7 --scene 2 --data-dir " + data.string() + " --record " + file.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return LastLineHash(r.output);
  }
  // One of the recordings kept in tests/e2e/recordings, played back headless.
  Outcome ReplayKept(const std::string& name) {
    const fs::path file = fs::path(SR_SOURCE_DIR) / "tests/e2e/recordings" / name;
    return Exec("--replay " + file.string() + " --headless --data-dir " + data.string());
  }
};
}  // namespace

// A whole level by the bot, to the next level's start, and back again from the file alone;
// the replay leaves the player's progress as it was.
TEST_F(ReplayTest, ARecordedLevelReplaysToTheSameHashHeadlessAndDrawn) {
  const fs::path file = dir / "level2.replay";
  const Outcome rec =
      Exec("--headless --autoplay --scene 2 --levels 1 --data-dir " + data.string() + " --record " + file.string());
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  const std::string hash = LastLineHash(rec.output);
  ASSERT_FALSE(hash.empty()) << rec.output;
  EXPECT_NE(rec.output.find("level03"), std::string::npos) << "the level was not played through:\n" << rec.output;
  const std::string progress = ReadFile(data / "progress.json");

  const Outcome headless = Exec("--replay " + file.string() + " --headless --data-dir " + data.string());
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_EQ(LastLineHash(headless.output), hash) << headless.output;
  EXPECT_EQ(ReadFile(data / "progress.json"), progress);

  // Drawn: a short one, the picture adds nothing to the game. Recorded with sound off, which
  // shows on screen (the speaker button), so the replay must start from the recorded settings.
  const fs::path shortFile = dir / "short.replay";
  const std::string shortHash = Record(shortFile, "--headless --frames 400 --mute");
  const Outcome drawn = Exec("--replay " + shortFile.string() + " --offscreen");
  EXPECT_EQ(drawn.exitCode, 0) << drawn.output;
  EXPECT_EQ(LastLineHash(drawn.output), shortHash) << drawn.output;
}

// And the other way round: a drawn, paced-free offscreen recording replays headless.
TEST_F(ReplayTest, ADrawnRecordingReplaysHeadless) {
  const fs::path file = dir / "drawn.replay";
  const std::string hash = Record(file, "--offscreen --frames 300");
  ASSERT_FALSE(hash.empty());
  const Outcome r = Exec("--replay " + file.string() + " --headless");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastLineHash(r.output), hash) << r.output;
}

// A pause mid-run: the game's clock stands still through it while the menu takes taps (sound
// off, then Resume), so the recording must count the paused frames to give the taps back on
// theirs. The taps are at the menu's buttons on the 540x960 screen; "sound off" shows they hit.
TEST_F(ReplayTest, APauseWithTapsOnTheMenuReplaysToTheSameHash) {
  const fs::path file = dir / "paused.replay";
  const Outcome rec = Exec(
      "--headless --seed 5 --scene 2 --frames 400 --key 100:Escape --tap 150:270,440 --tap 200:270,550 "
      "--data-dir " +
      data.string() + " --record " + file.string());
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  ASSERT_NE(rec.output.find("sound off"), std::string::npos) << "the tap missed the menu's sound button:\n"
                                                             << rec.output;
  const std::string hash = LastLineHash(rec.output);
  ASSERT_FALSE(hash.empty()) << rec.output;
  const Outcome r = Exec("--replay " + file.string() + " --headless");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastLineHash(r.output), hash) << r.output;
}

// Each bad file is refused with a message naming the file (and line), before any game runs.
TEST_F(ReplayTest, BadFilesAreRefusedWithWhatIsWrong) {
  const fs::path good = dir / "good.replay";
  ASSERT_FALSE(Record(good, "--headless --frames 120").empty());
  const std::string text = ReadFile(good);
  const std::size_t endAt = text.rfind("end ");
  ASSERT_NE(endAt, std::string::npos);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  std::string otherHash = text;
  char& digit = otherHash[endAt + std::string("end 120 ").size()];
  digit = digit == '0' ? '1' : '0';
  const struct {
    const char* name;
    std::string content;  // "-" for no file at all
    int exitCode;
    std::string says;
  } cases[] = {
      {"missing", "-", 2, "missing.replay: no such file"},
      {"empty", "", 2, "empty.replay: empty, not a replay"},
      {"foreign", "{\"GLOBAL_LEVEL\": 1}\n", 2, "foreign.replay:1: not a replay file"},
      {"future", replaced("format 1\n", "format 2\n"), 2,
       "future.replay:2: written in replay format 2, this build reads format 1"},
      {"other-version", replaced("game 1.0.0\n", "game 0.9.1\n"), 2,
       "other-version.replay:3: recorded by scrap-rumble 0.9.1, this is 1.0.0"},
      {"bad-header", replaced("seed 7\n", "seed seven\n"), 2,
       "bad-header.replay:4: expects 'seed <number>', got 'seed seven'"},
      {"cut-short", text.substr(0, endAt), 2, "cut-short.replay: cut short after frame 120"},
      {"bad-number", replaced(" set 1 ", " set 1 2,5e "), 2, ": unknown or damaged record"},
      {"unknown-record", replaced("dt ", "120 jump\ndt "), 2, ": unknown or damaged record '120 jump'"},
      {"wrong-count", replaced("end 120 ", "end 121 "), 2, ": the end record says 121 frames, but the file times 120"},
      {"after-end", text + "5 keydown W\n", 2, ": a line after the end record"},
      {"bad-setting", replaced("stored ", "setting sound maybe\nstored "), 2,
       "expects 'setting <key> true|false, before the first frame'"},
      {"no-such-scene", replaced("scene 2\n", "scene 99\n"), 2,
       "no-such-scene.replay:5: scene 99 is not in this game (its build indices are 0 to 15)"},
      {"stored-past-range", replaced("stored GLOBAL_LEVEL 2\n", "stored GLOBAL_LEVEL 2147483647\n"), 2,
       ":10: stored GLOBAL_LEVEL 2147483647 is out of the game's range (1 to "},
      {"binary", replaced(" set 1 ", std::string(" set 1 \x01\xff'\\ ")), 2,
       "unknown or damaged record '3 set 1 \\x01\\xff\\'\\\\ "},
      {"utf16", std::string("\xff\xfes\0c\0r\0"), 2, "utf16.replay:1: not a replay file (it is saved as UTF-16 text"},
      {"other-hash", otherHash, 1, "the replay went another way: it ended after 120 frames"},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / (std::string(c.name) + ".replay");
    if (c.content != "-") std::ofstream(file) << c.content;
    const Outcome r = Exec("--replay " + file.string() + " --headless");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << " should say '" << c.says << "':\n" << r.output;
    if (c.exitCode == 2) {
      EXPECT_EQ(r.output.find("phase:"), std::string::npos) << c.name << " played a game:\n" << r.output;
    }
  }
}

// A line of a hundred megabytes is refused at its first kilobyte: the message quotes a few
// dozen bytes of it, and the reader does not go on through the rest.
TEST_F(ReplayTest, AHugeLineIsRefusedQuicklyWithAShortExcerpt) {
  const fs::path good = dir / "good.replay";
  ASSERT_FALSE(Record(good, "--headless --frames 120").empty());
  std::string text = ReadFile(good);
  text.insert(text.find("dt "), "5 set 1 " + std::string(100'000'000, '9') + "\n");
  const fs::path huge = dir / "huge.replay";
  std::ofstream(huge) << text;
  const auto start = std::chrono::steady_clock::now();
  const Outcome r = Exec("--replay " + huge.string() + " --headless");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  EXPECT_EQ(r.exitCode, 2) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("a line longer than any record (over 1024 bytes), not a replay's: '5 set 1 999"),
            std::string::npos)
      << r.output.substr(0, 2000);
  EXPECT_LT(r.output.size(), 400u);
}

// A file edited on another system is the same replay; flags the recording decides instead
// are named once at the start rather than dropped unseen.
TEST_F(ReplayTest, CrlfLineEndsAndAByteOrderMarkReadAndOverriddenFlagsAreSaid) {
  const fs::path good = dir / "good.replay";
  const std::string hash = Record(good, "--headless --frames 120");
  ASSERT_FALSE(hash.empty());
  std::string crlf;
  for (const char c : ReadFile(good)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char* name;
    std::string content;
  } forms[] = {{"crlf", crlf}, {"bom", "\xEF\xBB\xBF" + crlf}};
  for (const auto& f : forms) {
    const fs::path file = dir / (std::string(f.name) + ".replay");
    std::ofstream(file, std::ios::binary) << f.content;
    const Outcome r = Exec("--replay " + file.string() + " --headless --mute --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 0) << f.name << "\n" << r.output;
    EXPECT_EQ(LastLineHash(r.output), hash) << f.name;
    const std::string said = "--replay plays the recording as it was made: it overrides --mute";
    const std::size_t at = r.output.find(said);
    EXPECT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(said, at + 1), std::string::npos) << "said more than once:\n" << r.output;
    EXPECT_NE(r.output.find("ignores --data-dir"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data / "settings.json")) << f.name << ": --mute was applied";
  }
  // A screen no window can have: offscreen, the way out is --headless, not --offscreen again.
  std::string wide = ReadFile(good);
  wide.replace(wide.find("screen 540 960 1"), 16, "screen 20000 960 1");
  std::ofstream(dir / "wide.replay") << wide;
  const Outcome drawn = Exec("--replay " + (dir / "wide.replay").string() + " --offscreen");
  EXPECT_EQ(drawn.exitCode, 1) << drawn.output;
  EXPECT_NE(drawn.output.find("its recorded screen of 20000x960 is larger than a window or picture can be"),
            std::string::npos)
      << drawn.output;
  EXPECT_NE(drawn.output.find("--headless plays it"), std::string::npos) << drawn.output;
  EXPECT_EQ(drawn.output.find("or --offscreen"), std::string::npos) << drawn.output;
  const Outcome headless = Exec("--replay " + (dir / "wide.replay").string() + " --headless");
  EXPECT_FALSE(LastLineHash(headless.output).empty()) << "not played headless:\n" << headless.output;
}

// The game reads a stored number out of its range as missing; a replay refuses one, so the
// recording must not write it down.
TEST_F(ReplayTest, ARunFromStoredNumbersOutOfRangeRecordsAReplayThatPlays) {
  std::ofstream(data / "progress.json") << "{\"GLOBAL_LEVEL\": 0, \"CURRENT_LEVEL\": 40}";
  const fs::path file = dir / "low.replay";
  const Outcome rec =
      Exec("--headless --seed 2 --frames 200 --data-dir " + data.string() + " --record " + file.string());
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  EXPECT_EQ(ReadFile(file).find("stored "), std::string::npos) << ReadFile(file);
  const Outcome r = Exec("--replay " + file.string() + " --headless");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastLineHash(r.output), LastLineHash(rec.output)) << r.output;
}

TEST_F(ReplayTest, RecordingWhereNothingCanBeWrittenOrTogetherWithAReplayIsRefused) {
  const struct {
    std::string args;
    int exitCode;
    std::string says;
  } cases[] = {
      {"--headless --frames 10 --record " + (dir / "no" / "such" / "folder" / "x.replay").string(), 1,
       "x.replay: cannot be written: No such file or directory"},
      {"--headless --record " + (dir / "a").string() + " --replay " + (dir / "b").string(), 2,
       "--record and --replay together"},
      {"--headless --replay " + (dir / "b").string() + " --seed 3", 2, "--seed with --replay"},
  };
  for (const auto& c : cases) {
    const Outcome r = Exec(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find("phase:"), std::string::npos) << c.args << " played a game:\n" << r.output;
  }
}

// A recording kept in the tree from before the game's state had one owner (level 2 by the bot,
// seed 5, through its results to level 3's start) still plays to the state it ended on then:
// the level it ends in, the frame count and what it stored. Inside the level the play has moved
// on purpose since: juice (portraits, nicknames, which spark plays) no longer draws from the
// gameplay stream.
TEST_F(ReplayTest, ARecordingFromAnEarlierBuildStillReplaysToItsHash) {
  const Outcome r = ReplayKept("level02_seed5.replay");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastLineHash(r.output), "c6050c9fb20f2339") << r.output;
  EXPECT_NE(r.output.find("level03"), std::string::npos) << r.output;
}

// A recording of this build that ends mid-fight (level 2 by the bot, seed 5, 1500 frames), when
// the state hash holds every runner, part, robot and hit point: a change that moves what the
// game does, frame for frame, fails here.
TEST_F(ReplayTest, AKeptRecordingThatEndsMidFightReplaysFrameForFrame) {
  const Outcome r = ReplayKept("level02_seed5_fight.replay");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastLineHash(r.output), "e1d0fad27e64350b") << r.output;
  EXPECT_NE(r.output.find("phase: FightingState"), std::string::npos) << r.output;
}
