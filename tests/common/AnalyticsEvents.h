#pragma once
// What the game queued for analytics in a data folder: the event names in the order sent.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testcommon {

inline std::vector<std::string> AnalyticsEvents(const std::filesystem::path& dataDir) {
  std::vector<std::string> events;
  std::ifstream in(dataDir / "analytics" / "events.jsonl");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
  return events;
}

}  // namespace testcommon
