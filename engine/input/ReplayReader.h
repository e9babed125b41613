#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Replay.h"

namespace eng {

// Reads a whole recording before any of it is played, so a damaged one never starts a
// game that then goes another way. nullopt with `error` as "<file>:<line>: what is wrong",
// for a missing, empty, foreign, cut-short or damaged file, or one from another format or
// another `gameVersion`.
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string_view gameVersion, std::string& error);

}  // namespace eng
