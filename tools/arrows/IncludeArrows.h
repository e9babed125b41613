#pragma once
// The folders' allowed arrows, checked on the sources: a file may include its own folder's
// headers and those of the folders its library depends on, directly or through another
// (a library's public dependencies are its users' too), and nothing else of the project.
//
// The arrows come from the build: each library's DEPS, written by CMake as one line a folder,
//
//   game/run game/CMakeLists.txt game/core engine/anim
//
// the folder, the file that declares its arrows, then the folders it depends on.
#include <filesystem>
#include <string>
#include <vector>

namespace arrows {

struct Folder {
  std::string path;        // "game/run", relative to the source root
  std::string declaredIn;  // "game/CMakeLists.txt"
  std::vector<std::string> deps;
};

// Reads the arrows; throws std::runtime_error naming the line of a malformed one.
std::vector<Folder> ParseArrows(const std::string& text);

struct Violation {
  std::string file;  // relative to the root
  int line = 0;
  std::string message;  // "game/run/A.cpp:3: includes ..." in full, ready to print
};

// Every include in the folders' sources (.h, .hpp, .cpp, .inl) that the arrows do not allow,
// in file and line order. An include of a project path no folder owns is one too. Folders
// that are missing on disk are skipped.
std::vector<Violation> Check(const std::filesystem::path& root, const std::vector<Folder>& folders);

}  // namespace arrows
