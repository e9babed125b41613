#pragma once
// assets/build.json: the scenes by build index (0 boot, then the levels).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The scene paths, each checked to name a scene file in assets/; nullopt with messages.
std::optional<std::vector<std::string>> ReadBuildList(const std::filesystem::path& assetsRoot,
                                                      std::vector<std::string>& errors);

}  // namespace eng
