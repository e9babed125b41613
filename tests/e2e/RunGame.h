#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Starts programs through the shell the way a player or a script would, and reads back what
// they leave behind, for the suites that test the built game from outside.
namespace e2e {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;   // -1 when it did not start or did not exit by itself
  std::string output;  // stdout and stderr together, unless asked for stderr alone
};

// Runs a shell command line; only what it writes to stdout is taken.
inline Outcome Capture(const std::string& cmd) {
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs a shell command line, taking stdout and stderr together.
inline Outcome Shell(const std::string& cmd) { return Capture(cmd + " 2>&1"); }

struct How {
  std::string prefix;       // before the program: "env -u DISPLAY timeout 60", "SDL_AUDIODRIVER=disk"
  fs::path cwd;             // empty: the test's own
  bool errorsOnly = false;  // stderr alone, where the game logs; stdout is dropped
};

inline Outcome Exec(const fs::path& program, const std::string& args, const How& how = {}) {
  const std::string cd = how.cwd.empty() ? "" : "cd " + how.cwd.string() + " && ";
  const std::string cmd = cd + how.prefix + " " + program.string() + " " + args;
  return Capture(cmd + (how.errorsOnly ? " 2>&1 >/dev/null" : " 2>&1"));
}

// Only the suites built beside the game know where it is.
#ifdef SR_GAME_EXE
inline Outcome RunGame(const std::string& args, const How& how = {}) { return Exec(SR_GAME_EXE, args, how); }
#endif

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Where scratch files go: the folder ctest names for this build, so two builds' runs never
// share one, else the system's.
inline fs::path ScratchRoot() {
  const char* tmp = std::getenv("TEST_TMPDIR");
  return tmp ? fs::path(tmp) : fs::temp_directory_path();
}

// A fresh folder for each test, named after it and gone after it. `data` is the game's data
// folder inside it, left for the game (or the test) to make.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = ScratchRoot() /
          ("sr-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = dir / "data";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  fs::path data;
};

}  // namespace e2e
