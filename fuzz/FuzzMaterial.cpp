// What the fuzzers start from, made from the registry and the shipped data:
//   fuzz_material <assets> <out>
// writes <out>/fields.dict, a libFuzzer dictionary of every registered type, every field it
// declares, every word its enums and the shipped files use and numbers at the edges of what
// fields take, so a fuzzer writes `"_size": [1e20, 0.4, 1e20]` rather than waiting to stumble
// on the name; and <out>/seeds/, small scenes where every field reaches the build: one
// object per registered type with all its fields, and each shipped scene and template
// (as a scene of its own) on one line, and each type once more with one number field at
// 1e20 (a size or count no level would use).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/data/FieldDump.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"

namespace fs = std::filesystem;

namespace {
void Collect(const eng::Json& value, std::set<std::string>& words) {
  if (value.is_string()) words.insert(value.dump());
  if (!value.is_structured()) return;
  for (auto& [key, inner] : value.items()) {
    if (value.is_object()) words.insert(eng::Json(key).dump());
    Collect(inner, words);
  }
}

// A dictionary entry: the bytes between quotes, with quotes, backslashes and anything
// unprintable escaped.
std::string Entry(const std::string& word) {
  std::string out = "\"";
  for (unsigned char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20 || c > 0x7e) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

eng::Json Scene(eng::Json object) { return eng::Json{{"objects", eng::Json::array({std::move(object)})}}; }

bool Write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text << "\n";
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_material ASSETS OUT\n");
    return 2;
  }
  const fs::path assets = argv[1], out = argv[2];
  std::error_code ec;
  fs::remove_all(out / "seeds", ec);
  fs::create_directories(out / "seeds", ec);
  if (ec) {
    std::fprintf(stderr, "fuzz_material: cannot make %s: %s\n", (out / "seeds").c_str(), ec.message().c_str());
    return 1;
  }

  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);
  std::set<std::string> words;
  for (const std::string& type : registry.Names()) {
    words.insert(eng::Json(type).dump());
    std::unique_ptr<eng::Component> c = registry.Create(type);
    if (!c) continue;
    const eng::Json fields = eng::DumpComponent(*c, {}, registry);
    Collect(fields, words);
    Write(out / "seeds" / ("component-" + type + ".json"),
          Scene({{"name", type}, {"components", eng::Json::array({fields})}}).dump());
    // The same with one number field far out of range: a size or count no level would
    // use, which the fuzzer would otherwise reach only by luck.
    for (auto& [name, value] : fields.items()) {
      if (!value.is_number() && !(value.is_array() && !value.empty() && value.front().is_number())) continue;
      eng::Json edge = fields;
      if (value.is_number())
        edge[name] = 1e20;
      else
        for (auto& n : edge[name]) n = 1e20;
      Write(out / "seeds" / ("edge-" + type + name + ".json"),
            Scene({{"name", type}, {"components", eng::Json::array({edge})}}).dump());
    }
  }

  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& e : fs::recursive_directory_iterator(assets / folder, ec)) {
      if (e.path().extension() != ".json") continue;
      std::string error;
      std::optional<eng::Json> doc = eng::ReadJsonFile(e.path(), e.path().string(), eng::kSceneFileCap, error);
      if (!doc) {
        std::fprintf(stderr, "fuzz_material: %s\n", error.c_str());
        return 1;
      }
      Collect(*doc, words);
      const bool scene = std::string(folder) == "scenes";
      Write(out / "seeds" / (std::string(folder) + "-" + e.path().stem().string() + ".json"),
            (scene ? *doc : Scene(*doc)).dump());
    }
  }

  for (const char* n : {"0", "-1", "1e20", "-1e20", "1e308", "1e-320", "2147483647", "2147483648", "-2147483649",
                        "18446744073709551616", "null", "true", "false", "[]", "{}"})
    words.insert(n);
  std::string dict;
  for (const std::string& w : words) dict += Entry(w) + "\n";
  if (!Write(out / "fields.dict", dict)) {
    std::fprintf(stderr, "fuzz_material: cannot write %s\n", (out / "fields.dict").c_str());
    return 1;
  }
  return 0;
}
