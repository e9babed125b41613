#pragma once
#include <climits>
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
};

// Reads a whole recording before any of it is played, so a damaged one never starts a
// game that then goes another way. nullopt with `error` as "<file>:<line>: what is wrong",
// for a missing, empty, foreign, cut-short or damaged file, or one from another format or
// another `gameVersion`.
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string_view gameVersion, std::string& error,
                                 const ReplayRules& rules = {});

}  // namespace eng
