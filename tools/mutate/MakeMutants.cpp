// Writes broken copies of the game's data files for scripts/mutate: each copy is one data
// file with one value changed the way a hurried edit or a damaged file would change it, so
// the driver can check that --validate refuses it or the bot plays its level to the end.
//
//   make_mutants ASSETS OUT [COUNT] [SEED]
//
// Walks every .json file under ASSETS, picks COUNT changes (default 400, at least one per
// file, the rest shared by how many values a file holds) with a seeded generator of its own,
// so one seed gives the same copies on any machine. OUT/NNNN.json is the changed file and
// OUT/manifest.tsv holds a line per copy:
//
//   id <TAB> file (relative to ASSETS) <TAB> JSON pointer <TAB> change <TAB> build index to play
//
// The build index is the scene the file belongs to: a level scene its own, the boot scene
// and the build list 0, a template the first level that places it (level 2 when it does).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// SplitMix64: the standard library's distributions differ between library makers, and a
// seed must name the same copies everywhere.
struct Rng {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

enum class Kind { Number, String, Boolean, List, Object };

struct Node {
  json::json_pointer where;
  Kind kind;
};

struct DataFile {
  std::string rel;
  json doc;
  std::vector<Node> nodes;
};

struct Mutant {
  std::string pointer;
  std::string change;
  json doc;
};

constexpr std::size_t kHugeList = 10000;

void Collect(const json& value, const json::json_pointer& where, std::vector<Node>& out) {
  if (value.is_object()) {
    out.push_back({where, Kind::Object});
    for (auto it = value.begin(); it != value.end(); ++it) Collect(it.value(), where / it.key(), out);
  } else if (value.is_array()) {
    out.push_back({where, Kind::List});
    for (std::size_t i = 0; i < value.size(); ++i) Collect(value[i], where / i, out);
  } else if (value.is_number()) {
    out.push_back({where, Kind::Number});
  } else if (value.is_string()) {
    out.push_back({where, Kind::String});
  } else if (value.is_boolean()) {
    out.push_back({where, Kind::Boolean});
  }
}

std::string Short(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// One change of the value at `node`; the kinds are the ones the data's authors meet: numbers
// at the edges of what a float or an int holds, empty and wrong-typed values, lists that are
// empty, one longer or absurdly long, and keys left out.
Mutant Change(const DataFile& file, const Node& node, Rng& rng) {
  Mutant m{node.where.to_string(), "", file.doc};
  json& at = m.doc[node.where];
  const std::string was = Short(at);
  switch (node.kind) {
    case Kind::Number: {
      static const std::vector<std::pair<json, std::string>> numbers = {
          {0, "0"}, {-1, "-1"}, {1e30, "1e30"}, {-1e30, "-1e30"}, {2147483647, "2147483647"}};
      const auto& [to, name] = numbers[rng.Below(numbers.size())];
      at = to;
      m.change = "number " + was + " -> " + name;
      break;
    }
    case Kind::String:
      if (rng.Below(2) == 0) {
        at = "";
        m.change = "string " + was + " -> \"\"";
      } else {
        at = 7;
        m.change = "string " + was + " -> the number 7";
      }
      break;
    case Kind::Boolean:
      at = "yes";
      m.change = "flag " + was + " -> the string \"yes\"";
      break;
    case Kind::List: {
      const std::size_t size = at.size();
      std::size_t pick = size == 0 ? 3 : rng.Below(4);
      if (pick == 0) {
        at = json::array();
        m.change = "list of " + std::to_string(size) + " -> empty";
      } else if (pick == 1) {
        const json element = at[0];
        at = json::array();
        for (std::size_t i = 0; i < kHugeList; ++i) at.push_back(element);
        m.change =
            "list of " + std::to_string(size) + " -> " + std::to_string(kHugeList) + " copies of its first element";
      } else if (pick == 2) {
        const std::size_t i = rng.Below(size);
        at.insert(at.begin() + static_cast<std::ptrdiff_t>(i), at[i]);
        m.change = "list of " + std::to_string(size) + " -> element " + std::to_string(i) + " duplicated";
      } else {
        at = json::object({{"wrong", 1}});
        m.change = "list of " + std::to_string(size) + " -> an object";
      }
      break;
    }
    case Kind::Object: {
      if (!at.empty() && rng.Below(3) != 0) {
        auto it = at.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(rng.Below(at.size())));
        const std::string key = it.key();
        at.erase(key);
        m.pointer = (node.where / key).to_string();
        m.change = "key \"" + key + "\" removed";
      } else if (node.where.empty()) {
        at = json::array();
        m.change = "the whole file -> an empty list";
      } else {
        at = "object";
        m.change = "object -> the string \"object\"";
      }
      break;
    }
  }
  return m;
}

// Every data file path named anywhere in `value` (template entries, spawn lists, ...).
void NamedFiles(const json& value, std::set<std::string>& out) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s.size() > 5 && s.ends_with(".json")) out.insert(s);
  } else if (value.is_structured()) {
    for (const auto& v : value) NamedFiles(v, out);
  }
}

// The build index to play for each file.
std::map<std::string, int> SceneOf(const std::vector<DataFile>& files) {
  std::map<std::string, std::set<std::string>> names;
  for (const auto& f : files) NamedFiles(f.doc, names[f.rel]);
  std::vector<std::string> scenes;
  for (const auto& f : files)
    if (f.rel == "build.json" && f.doc.contains("scenes") && f.doc["scenes"].is_array())
      for (const auto& s : f.doc["scenes"]) scenes.push_back(s.get<std::string>());

  std::map<std::string, int> out;
  // Level 2 first, then the levels in order: a shared template plays in level 2 when that
  // level places it, else in the earliest level that does.
  std::vector<int> order;
  if (scenes.size() > 2) order.push_back(2);
  for (int i = 1; i < static_cast<int>(scenes.size()); ++i)
    if (i != 2) order.push_back(i);
  for (int index : order) {
    std::vector<std::string> todo = {scenes[static_cast<std::size_t>(index)]};
    std::set<std::string> seen;
    while (!todo.empty()) {
      const std::string f = todo.back();
      todo.pop_back();
      if (!seen.insert(f).second) continue;
      out.emplace(f, index);  // keeps the first scene that reached it
      for (const auto& n : names[f]) todo.push_back(n);
    }
  }
  out["build.json"] = 0;
  if (!scenes.empty()) out[scenes[0]] = 0;
  for (const auto& f : files) out.emplace(f.rel, 2);  // read by the game as a whole: any level
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: make_mutants ASSETS OUT [COUNT] [SEED]\n");
    return 2;
  }
  const fs::path assets = argv[1];
  const fs::path out = argv[2];
  const std::size_t count = argc > 3 ? std::stoul(argv[3]) : 400;
  const std::uint64_t seed = argc > 4 ? std::stoull(argv[4]) : 1;

  std::vector<DataFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    DataFile f;
    f.rel = entry.path().lexically_relative(assets).generic_string();
    try {
      f.doc = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
      std::fprintf(stderr, "make_mutants: %s: %s\n", f.rel.c_str(), e.what());
      return 1;
    }
    Collect(f.doc, json::json_pointer(), f.nodes);
    files.push_back(std::move(f));
  }
  // Directory order differs between file systems; the seed must not.
  std::sort(files.begin(), files.end(), [](const DataFile& a, const DataFile& b) { return a.rel < b.rel; });
  if (files.empty()) {
    std::fprintf(stderr, "make_mutants: no .json files under %s\n", assets.string().c_str());
    return 1;
  }
  const std::map<std::string, int> scene = SceneOf(files);

  // At least one change per file when the count allows, the rest by each file's share of values.
  std::vector<std::size_t> quota(files.size(), count >= files.size() ? 1 : 0);
  std::size_t given = count >= files.size() ? files.size() : 0, total = 0;
  for (const auto& f : files) total += f.nodes.size();
  for (std::size_t i = 0; i < files.size() && given < count; ++i) {
    const std::size_t share = (count - (count >= files.size() ? files.size() : 0)) * files[i].nodes.size() / total;
    quota[i] += share;
    given += share;
  }
  Rng rng{seed};
  while (given < count) {
    ++quota[rng.Below(files.size())];
    ++given;
  }

  fs::create_directories(out);
  std::ofstream manifest(out / "manifest.tsv");
  std::size_t id = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const DataFile& f = files[i];
    std::set<std::string> made;
    // A change is drawn by kind first, so the few lists and objects of a file full of numbers
    // are changed as often as its numbers.
    std::map<Kind, std::vector<const Node*>> byKind;
    for (const auto& n : f.nodes) byKind[n.kind].push_back(&n);
    std::vector<Kind> kinds;
    for (const auto& [k, v] : byKind) kinds.push_back(k);
    for (std::size_t tries = 0; made.size() < quota[i] && tries < quota[i] * 20; ++tries) {
      const auto& pool = byKind[kinds[rng.Below(kinds.size())]];
      Mutant m = Change(f, *pool[rng.Below(pool.size())], rng);
      if (!made.insert(m.pointer + "\t" + m.change).second) continue;
      char name[32];
      std::snprintf(name, sizeof name, "%04zu", id);
      std::ofstream(out / (std::string(name) + ".json")) << m.doc.dump(1) << "\n";
      manifest << name << '\t' << f.rel << '\t' << (m.pointer.empty() ? "/" : m.pointer) << '\t' << m.change << '\t'
               << scene.at(f.rel) << '\n';
      ++id;
    }
  }
  const auto changed =
      static_cast<std::size_t>(std::count_if(quota.begin(), quota.end(), [](std::size_t q) { return q > 0; }));
  std::fprintf(stderr, "make_mutants: %zu copies, of %zu of the %zu data files, in %s\n", id, changed, files.size(),
               out.string().c_str());
  return 0;
}
