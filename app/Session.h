#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {
// Checks data files; prints every problem; 0 when all are good.
int Validate(const std::filesystem::path& assets, const std::vector<std::string>& paths);
// Boots the game and runs it until the frame count, a quit or a fatal load error.
int Play(const std::filesystem::path& assets, const Options& options);
}  // namespace app
