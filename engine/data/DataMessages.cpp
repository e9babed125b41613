/*
 * Builds the fragments that data messages are put together from: quoted names, a file and JSON
 * path in front, and the allowed range of a number.
 */
#include "engine/data/DataMessages.h"

#include <cmath>
#include <sstream>

#include "engine/data/Fields.h"
#include "engine/data/JsonFile.h"

namespace eng {

std::string Quoted(std::string_view s) { return "'" + PrintableText(s) + "'"; }

std::string AtPointer(std::string_view file, std::string_view pointer, std::string_view what) {
  std::string out(file);
  out += ": ";
  out += pointer.empty() ? std::string_view("/") : pointer;
  out += ": ";
  out += what;
  return out;
}

// The result starts with a space so that it can follow "a number" directly. An end that is not
// finite counts as open.
std::string RangeText(const FieldRange& r) {
  auto show = [](double x) {
    std::ostringstream os;
    os << x;
    return os.str();
  };
  const bool low = std::isfinite(r.min), high = std::isfinite(r.max);
  if (r.whole && low && high) return " (whole) from " + show(r.min) + " to " + show(r.max);
  if (low && high) return " from " + show(r.min) + " to " + show(r.max);
  if (low) return " of at least " + show(r.min);
  if (high) return " of at most " + show(r.max);
  return "";
}

}  // namespace eng
