/*
 * Turns the arrows text into folders and tests the sources' includes against them. ParseArrows
 * builds the list; Check then gives each source file to one owning folder, reads it line by line,
 * and looks up the owner of each included project path. An include passes when that owner is in
 * the closure Reach computes for the including folder. Ownership is decided from path text alone,
 * so an included header need not exist on disk.
 */
#include "IncludeArrows.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace arrows {
namespace {

namespace fs = std::filesystem;

// The folder that owns a project path: the longest declared folder that is the path's own
// directory or one above it. A folder with libraries below it (game, over game/run) owns only
// the files directly in it.
const Folder* OwnerOf(const std::string& path, const std::vector<Folder>& folders) {
  const std::string dir = fs::path(path).parent_path().generic_string();
  const Folder* best = nullptr;
  for (const Folder& f : folders) {
    // The added slash keeps the match on whole path parts: game/run owns game/run/detail but not
    // game/runner.
    const bool inside = dir == f.path || dir.rfind(f.path + "/", 0) == 0;
    if (inside && (!best || f.path.size() > best->path.size())) best = &f;
  }
  // With game and game/run declared, game/new/A.h first matches game, but game has a library below
  // it, so the path has no owner. A file in game/run/detail stays with game/run when nothing is
  // declared beneath that.
  if (best && best->path != dir)
    for (const Folder& f : folders)
      if (f.path.rfind(best->path + "/", 0) == 0) return nullptr;  // a new folder with no library
  return best;
}

// The folders a folder may include, itself first: the closure of its arrows.
std::set<std::string> Reach(const Folder& from, const std::map<std::string, const Folder*>& byPath) {
  // Marking a folder as seen before following it makes the walk end even if the arrows form a
  // cycle.
  std::set<std::string> seen{from.path};
  std::vector<const Folder*> todo{&from};
  while (!todo.empty()) {
    const Folder* f = todo.back();
    todo.pop_back();
    for (const std::string& dep : f->deps) {
      if (!seen.insert(dep).second) continue;
      // A dependency without a line of its own is still allowed, but leads no further.
      if (auto it = byPath.find(dep); it != byPath.end()) todo.push_back(it->second);
    }
  }
  return seen;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  // Keeps the message readable for a folder that declares no dependencies.
  return out.empty() ? "nothing" : out;
}

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

}  // namespace

std::vector<Folder> ParseArrows(const std::string& text) {
  std::vector<Folder> folders;
  std::istringstream in(text);
  std::string line;
  // The number advances on blank and comment lines too, so an error points at the real line of the
  // text.
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    Folder f;
    if (!(words >> f.path) || f.path[0] == '#') continue;
    if (!(words >> f.declaredIn))
      throw std::runtime_error("arrows line " + std::to_string(number) + ": '" + f.path +
                               "' names no file declaring its arrows");
    for (std::string dep; words >> dep;) f.deps.push_back(dep);
    folders.push_back(std::move(f));
  }
  return folders;
}

std::vector<Violation> Check(const fs::path& root, const std::vector<Folder>& folders) {
  // The map and the file list below hold pointers into folders, so that vector must stay unchanged
  // throughout the check.
  std::map<std::string, const Folder*> byPath;
  for (const Folder& f : folders) byPath[f.path] = &f;
  std::set<std::string> topLevels;  // "engine", "game", "app": what an include of ours starts with
  for (const Folder& f : folders) topLevels.insert(f.path.substr(0, f.path.find('/')));

  // Each folder's own files, once: a folder below another is walked as itself only.
  std::vector<std::pair<std::string, const Folder*>> files;
  for (const Folder& f : folders) {
    const fs::path dir = root / f.path;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      const std::string rel = fs::relative(e.path(), root).generic_string();
      // Walking game also visits the files of game/run. Comparing addresses works because OwnerOf
      // returns an element of this same vector, and it lets each file in only once.
      if (OwnerOf(rel, folders) == &f) files.emplace_back(rel, &f);
    }
  }
  // Directory iteration has no specified order; sorting by path makes the report the same on every
  // run.
  std::sort(files.begin(), files.end());

  // Anchored at the line's start, so an include behind // does not match. Quotes and angle
  // brackets are both accepted.
  const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Violation> out;
  for (const auto& [rel, folder] : files) {
    const std::set<std::string> reach = Reach(*folder, byPath);
    std::ifstream in(root / rel);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string target = m[1].str();
      // Skips includes such as vector or gtest/gtest.h, whose first part is no declared top level,
      // and bare file names without a folder.
      if (!topLevels.count(target.substr(0, target.find('/'))) || target.find('/') == std::string::npos) continue;
      const Folder* to = OwnerOf(target, folders);
      const std::string where = rel + ":" + std::to_string(number) + ": includes \"" + target + "\": ";
      if (!to) {
        out.push_back({rel, number,
                       where + "no library owns " + fs::path(target).parent_path().generic_string() +
                           "; declare one for that folder with its DEPS, or move the header into one"});
      } else if (!reach.count(to->path)) {
        // The message lists only the direct dependencies, while the test above uses the whole
        // closure.
        out.push_back({rel, number,
                       where + "the arrow " + folder->path + " -> " + to->path + " is not allowed; " + folder->path +
                           " may include " + Join(folder->deps) + " (and what those include), as declared in " +
                           folder->declaredIn +
                           ". Move what both need down to a folder both may include, or turn the call into an "
                           "interface that folder owns"});
      }
    }
  }
  return out;
}

}  // namespace arrows
