#pragma once
// Helpers for messages that offer the right name when a wrong one was written.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Up to `max` of `choices` that look like `wanted` (small edit distance, case ignored), best
// first; never `wanted` itself.
std::vector<std::string> CloseNames(std::string_view wanted, const std::vector<std::string>& choices,
                                    std::size_t max = 3);
// "a, b, c" (with "... and 7 more" past `max`), or "none".
std::string JoinNames(const std::vector<std::string>& names, std::size_t max = 16);
// " (did you mean 'x'?)" / " (did you mean 'x' or 'y'?)", or empty when nothing is close.
std::string DidYouMean(std::string_view wanted, const std::vector<std::string>& choices);

}  // namespace eng
