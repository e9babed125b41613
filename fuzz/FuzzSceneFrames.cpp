// A scene that passes the checks is built in a headless engine and played for three
// frames: whatever a checked file holds, building and the first frames must not crash.
//
// Byte-level mutations almost always break the JSON or its checks, and a scene the checks
// refuse never reaches the build (fuzz_scene_check covers the checks). So under libFuzzer
// most mutations change one value of a scene that parses, a number, a flag or a list's
// length, and leave its shape alone: the scene usually still passes, and its build and
// frames meet values no level holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "game/core/GameServices.h"
#include "game/core/GameSystems.h"

namespace {
eng::DataLoader& Loader() {
  static eng::DataLoader* loader = [] {
    static eng::ComponentRegistry registry;
    game::RegisterAllComponents(registry);
    return new eng::DataLoader(SR_SOURCE_ASSETS, registry);
  }();
  return *loader;
}
}  // namespace

#ifdef SR_LIBFUZZER
namespace {
using Json = nlohmann::json;

void Values(Json& node, std::vector<Json*>& out) {
  if (node.is_object() || node.is_array()) {
    if (node.is_array() && !node.empty()) out.push_back(&node);
    for (Json& child : node) Values(child, out);
  } else if (node.is_number() || node.is_boolean()) {
    out.push_back(&node);
  }
}

// One change to one value, toward the sizes, signs and edges a level designer never types.
void Change(Json& v, std::minstd_rand& rng) {
  const auto pick = [&rng](auto... options) {
    const double all[] = {static_cast<double>(options)...};
    return all[rng() % sizeof...(options)];
  };
  if (v.is_boolean()) {
    v = !v.get<bool>();
  } else if (v.is_array()) {
    const std::size_t at = rng() % v.size();
    if (rng() % 2)
      v.erase(at);
    else
      v.push_back(v[at]);  // one more of the same: counts past what the checks expect
  } else if (v.is_number_integer()) {
    const long long n = v.get<long long>();
    v = rng() % 2 ? n + static_cast<long long>(pick(-2, -1, 1, 2))
                  : static_cast<long long>(pick(0, -1, 1 << 16, 2147483647));
  } else {
    const double x = v.get<double>();
    v = rng() % 2 ? x * pick(-1, 0, 0.001, 0.5, 2, 1000) : pick(0, -1, 1e-7, 1e7, 1e20, -1e20);
  }
}
}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand rng(seed);
  // One in eight stays byte-level, so broken text and odd shapes are still tried.
  if (rng() % 8 != 0) {
    Json doc = Json::parse(data, data + size, nullptr, false);
    std::vector<Json*> values;
    if (!doc.is_discarded()) Values(doc, values);
    if (!values.empty()) {
      Change(*values[rng() % values.size()], rng);
      const std::string text = doc.dump();
      if (text.size() <= maxSize) {
        std::memcpy(data, text.data(), text.size());
        return text.size();
      }
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> messages;
  const auto recipe =
      Loader().LoadSceneText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", messages);
  if (!recipe) return 0;
  eng::Engine engine;
  engine.log().SetEcho(false);
  game::ProvideServices(engine, eng::DataPaths(SR_SOURCE_ASSETS, std::nullopt));  // in memory: nothing is written
  game::AddGameSystems(engine, game::Drawing::Headless);                          // the frames run as the game's do
  auto scene = std::make_unique<eng::Scene>(recipe->name);
  recipe->build(*scene);
  engine.SetScene(std::move(scene));
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  return 0;
}
