// Fails the build on an include that the folders' declared arrows do not allow.
//
//   include_arrows SOURCE_ROOT ARROWS_FILE [STAMP]
//
// Prints each such include as "file:line: ..." and exits 1; on a clean tree touches STAMP
// (the build's record that the check ran on these sources) and exits 0.
#include <fstream>
#include <iostream>
#include <sstream>

#include "IncludeArrows.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: include_arrows SOURCE_ROOT ARROWS_FILE [STAMP]\n";
    return 2;
  }
  std::ifstream file(argv[2]);
  if (!file) {
    std::cerr << "include_arrows: cannot read " << argv[2] << "\n";
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  try {
    const auto violations = arrows::Check(argv[1], arrows::ParseArrows(text.str()));
    for (const arrows::Violation& v : violations) std::cerr << v.message << "\n";
    if (!violations.empty()) return 1;
  } catch (const std::exception& e) {
    std::cerr << "include_arrows: " << argv[2] << ": " << e.what() << "\n";
    return 2;
  }
  if (argc > 3) std::ofstream(argv[3]).put('\n');
  return 0;
}
