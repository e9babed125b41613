/*
 * Ranks candidate names by how few edits separate them from the wanted one, and words the result
 * for messages. DidYouMean takes at most two names from CloseNames, which scores candidates with
 * Distance; JoinNames only formats the list it is given. Nothing is kept between calls.
 */
#include "engine/data/Suggest.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {
// Edit distance with a single row kept: row[j] is the cost of turning the letters of `a` read so
// far into the first j of `b`. For "lid" and "led" the row goes 0 1 2 3, 1 0 1 2, 2 1 1 2, 3 2 2
// 1, giving 1.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      const bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}
}  // namespace

std::vector<std::string> CloseNames(std::string_view wanted, const std::vector<std::string>& choices, std::size_t max) {
  // Names of up to 8 letters allow two edits, longer ones a third of their length: 12 letters
  // allow 4.
  const std::size_t limit = std::max<std::size_t>(2, wanted.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const std::string& c : choices) {
    // The name itself is never a suggestion: it is what was just reported missing (a file
    // of that name may be there but unusable, an id may live in another scope).
    if (c == wanted) continue;
    const std::size_t d = Distance(wanted, c);
    if (d <= limit) scored.emplace_back(d, c);
  }
  // Stable, so equally close names keep the order of `choices`.
  std::stable_sort(scored.begin(), scored.end(), [](auto& x, auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (auto& [d, c] : scored) {
    if (out.size() == max) break;
    out.push_back(c);
  }
  return out;
}

std::string JoinNames(const std::vector<std::string>& names, std::size_t max) {
  if (names.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < max; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > max) out += " ... and " + std::to_string(names.size() - max) + " more";
  return out;
}

std::string DidYouMean(std::string_view wanted, const std::vector<std::string>& choices) {
  const std::vector<std::string> close = CloseNames(wanted, choices, 2);
  if (close.empty()) return {};
  return " (did you mean '" + close[0] + "'" + (close.size() > 1 ? " or '" + close[1] + "'" : std::string()) + "?)";
}

}  // namespace eng
