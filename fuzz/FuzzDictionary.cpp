// Prints a libFuzzer dictionary of what scene files are made of: every registered
// component type, the name of every field it declares and every word its enums take, so
// a fuzzer mutates `"_size": [...]` rather than stumbling on the name by chance.
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/data/FieldDump.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"

namespace {
void Collect(const eng::Json& value, std::set<std::string>& words) {
  if (value.is_string()) words.insert(value.dump());
  if (!value.is_structured()) return;
  for (auto& [key, inner] : value.items()) {
    if (value.is_object()) words.insert(eng::Json(key).dump());
    Collect(inner, words);
  }
}

std::string Escaped(const std::string& word) {
  std::string out;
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
  return out;
}
}  // namespace

int main() {
  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);
  std::set<std::string> words;
  for (const std::string& type : registry.Names()) {
    words.insert(eng::Json(type).dump());
    if (std::unique_ptr<eng::Component> c = registry.Create(type)) Collect(eng::DumpComponent(*c, {}, registry), words);
  }
  for (const std::string& w : words) std::printf("\"%s\"\n", Escaped(w).c_str());
}
