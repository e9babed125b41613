#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace app {

// A press and release at a screen point in pixels from the lower-left, at the start of a frame.
struct Tap {
  int frame = 0;
  float x = 0.0f, y = 0.0f;
  bool operator==(const Tap&) const = default;
};

// A key pressed and let go as a frame begins.
struct KeyTap {
  int frame = 0;
  eng::Key key = eng::Key::Unknown;
  bool operator==(const KeyTap&) const = default;
};

// What the command line asked for.
struct Options {
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  bool validate = false;
  bool resetProgress = false;
  bool autoplay = false;
  bool timing = false;  // log when each scene's first frame is drawn
  bool mute = false;    // turn the sound off, and keep it off
  std::vector<Tap> taps;
  std::vector<KeyTap> keys;
  bool help = false;
  bool version = false;
  int frames = -1;  // -1: until the player quits
  int levels = 0;   // 0: no limit; else stop once this many results screens were left
  std::optional<std::uint64_t> seed;
  int scene = 0;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowSizeAsked = false;  // --window (or a replay's screen): kept as asked, never fitted
  std::string dataDir;
  std::string assetsDir;
  std::string screenshotDir;
  std::string soundLog;    // empty: no sound log
  std::string recordFile;  // --record: write the run down to play it back
  std::string replayFile;  // --replay: play a recording back
  std::vector<std::string> validatePaths;
  std::vector<std::string_view> given;  // the flags named, in order, as the table spells them

  bool operator==(const Options&) const = default;
};

// What a flag is followed by on the command line.
enum class Takes {
  Nothing,
  Number,  // a whole number within the flag's range
  Name,    // a folder or file: any text but an empty one
  Text,    // text of the flag's own form (WxH, FRAME:X,Y), read by its `read`
  Paths,   // every word up to the next flag, perhaps none
};

// What a flag does beside --replay, whose file sets the game it plays back.
enum class WithReplay {
  Plays,       // as without a replay
  Refused,     // the recording sets it: the line is refused
  Overridden,  // the recording's own value is used, and the run says so
  Ignored,     // given no use, and the run says so
};

// One command-line flag. The table of them drives the parsing, the range checks, --help and
// what a replay refuses or says it overrides.
struct Flag {
  std::string_view name;   // "--frames"
  std::string_view value;  // what follows it, as --help shows it ("N", "DIR"); empty when nothing
  std::string_view help;   // its line in --help
  Takes takes = Takes::Nothing;
  std::string_view expects = {};  // "a whole number": a bad value is told what was expected
  long long min = 0, max = 0;     // a Number's range, both ends in
  WithReplay replay = WithReplay::Plays;
  // Refused: the whole line that refuses it, when not the common one. Overridden or Ignored:
  // what the recording does instead, "(the recorded screen size is used)".
  std::string_view replayNote = {};
  bool Options::*on = nullptr;                           // set as the flag is given
  std::string Options::*text = nullptr;                  // a Name's value
  void (*number)(Options&, long long) = nullptr;         // takes a Number within range
  bool (*read)(Options&, const std::string&) = nullptr;  // takes a Text; false when it is bad
  std::vector<std::string> Options::*paths = nullptr;    // Paths go here
  std::string_view alias = {};                           // "-h"
};

// Every flag the program takes, in the order --help lists them.
std::span<const Flag> Flags();

// What the flag's value must be, as its error says: "a build index from 0 to 15".
std::string Expected(const Flag& flag);

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
// The line a replay says about the flags it overrides or ignores; empty without --replay or
// when none of them was given.
std::string WhatTheReplayOverrides(const Options& options);
// "scrap-rumble <version>", the version being the build's project version.
std::string VersionLine();

}  // namespace app
