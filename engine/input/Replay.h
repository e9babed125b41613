#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputRecord.h"

namespace eng {

// What a run started from: with these and the recorded input, the same build plays the
// same game again.
struct ReplayStart {
  std::string gameVersion;
  std::uint64_t seed = 0;
  int scene = 0;        // build index played first
  int levelLimit = 0;   // 0: none
  int frameLimit = -1;  // -1: none
  Screen screen;
  std::map<std::string, int, std::less<>> stored;     // the persistent store's values at the start
  std::map<std::string, bool, std::less<>> settings;  // the player's settings then (sound on or off)
};

struct ReplayInput {
  std::int64_t frame = 0;  // Engine::framesRun of the frame that applies it (paused ones count)
  InputRecord record;
};

struct ReplayScreenChange {
  std::int64_t frame = 0;
  Screen screen;
};

// `frames` frames in a row, each `seconds` long (unscaled).
struct ReplayFrameTimes {
  std::int64_t frames = 0;
  float seconds = 0.0f;
  bool operator==(const ReplayFrameTimes&) const = default;
};

// A whole recording, as read back.
struct Replay {
  ReplayStart start;
  std::vector<ReplayFrameTimes> frameTimes;  // in frame order, from frame 1
  std::vector<ReplayInput> inputs;           // in the order they were applied
  std::vector<ReplayScreenChange> screens;
  std::int64_t frames = 0;
  std::uint64_t stateHash = 0;
};

// The text format (docs/REPLAY.md): its words, shared by the writer and the reader.
namespace replay_format {
inline constexpr std::string_view kMagic = "scrap-rumble replay";
inline constexpr int kVersion = 1;
// By InputRecord::Kind, then the body's other records.
inline constexpr std::array<std::string_view, 8> kKindWords = {"down",    "move",  "up",        "set",
                                                               "keydown", "keyup", "focuslost", "stick"};
inline constexpr std::string_view kScreenWord = "screen";
// By InputRecord::Source; the bot's injected pointer reads "bot".
inline constexpr std::array<std::string_view, 4> kSourceWords = {"none", "mouse", "finger", "bot"};
}  // namespace replay_format

}  // namespace eng
