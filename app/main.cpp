/*
 * Turns the command line into one action and an exit code: help and version answer before the
 * assets are looked for, and otherwise the assets folder is found and handed to validation or
 * play, whose result is returned.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Assets.h"
#include "app/Options.h"
#include "app/Session.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  // A bad command line exits with 2, while assets that cannot be found exit with 1.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "scrap-rumble: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(app::VersionLine().c_str());
    return 0;
  }
  std::string error;
  const auto assets = app::FindAssets(options.assetsDir, argv[0], error);
  if (!assets) {
    std::fprintf(stderr, "scrap-rumble: %s\n", error.c_str());
    return 1;
  }
  if (options.validate) return app::Validate(*assets, options.validatePaths);
  return app::Play(*assets, options);
}
