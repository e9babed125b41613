#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Key.h"

namespace app {

// A press and release at a screen point in pixels from the lower-left, at the start of a frame.
struct Tap {
  int frame = 0;
  float x = 0.0f, y = 0.0f;
};

// A key pressed and let go as a frame begins.
struct KeyTap {
  int frame = 0;
  eng::Key key = eng::Key::Unknown;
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
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
// "scrap-rumble <version>", the version being the build's project version.
std::string VersionLine();

}  // namespace app
