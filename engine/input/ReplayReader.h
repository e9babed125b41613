#pragma once
#include <climits>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Replay.h"

namespace eng {

// What the game playing a recording takes in its start, beyond what the format allows.
struct ReplayRules {
  int lastScene = INT32_MAX;  // build indices 0 to lastScene
  // True with the range a stored number must lie in, for a key that has one.
  bool (*storedRange)(std::string_view key, int& min, int& max) = nullptr;

  // What a replay may hold in memory is bounded by what a run can make, not by the file's
  // size: 512 MB of tiny lines would otherwise become gigabytes of records.
  // A paced frame writes at most one `dt` line: a day of play at the game's 60 frames a
  // second (a headless run, however long, writes one).
  std::size_t maxTimedRuns = 24 * 60 * 60 * 60;
  // An input every frame for over 19 hours; a whole game through its levels takes well
  // under a hundred thousand.
  std::size_t maxRecords = 4 * 1024 * 1024;
  // The window's event queue holds fewer events than this, so no frame of a run takes more.
  std::size_t maxRecordsPerFrame = 65536;
  // The game keeps a handful of stored numbers and settings.
  std::size_t maxStartValues = 256;
};

// Reads a whole recording before any of it is played, so a damaged one never starts a
// game that then goes another way. nullopt with `error` as "<file>:<line>: what is wrong",
// for a missing, empty, foreign, cut-short or damaged file, or one from another format or
// another `gameVersion`.
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string_view gameVersion, std::string& error,
                                 const ReplayRules& rules = {});

}  // namespace eng
