#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Fields.h"

#include "bench/common/Smoke.h"

using namespace eng;
namespace fs = std::filesystem;

// Reading and checking data must take time in proportion to its size: each step below has
// ten times the objects of the one before, and its time should be about ten times too.
namespace {

class Crate : public Component {
 public:
  int _weight = 1;
  void Fields(FieldVisitor& v) override { v.Field("_weight", _weight); }
};

// An assets folder whose one scene places a template of `children` objects under one root,
// a second that writes as many objects itself, every tenth with a component, and a third
// (not in the build list) with as many components on objects as full as they may be.
fs::path WideAssets(int children) {
  // Kept between runs; the name changes with what the files hold (since objects were capped at
  // 32 components), so an older run's folder is never read for this one's.
  const fs::path root = fs::temp_directory_path() / ("sr-bench-data-capped-" + std::to_string(children));
  if (fs::exists(root / "build.json")) return root;
  fs::create_directories(root / "templates");
  fs::create_directories(root / "scenes");
  std::string inner;
  inner.reserve(static_cast<std::size_t>(children) * 40);
  for (int i = 0; i < children; ++i) inner += i ? ",{\"name\":\"c\"}" : "{\"name\":\"c\"}";
  std::ofstream(root / "templates/wide.json") << R"({"name": "Wide", "children": [)" << inner << "]}";
  std::ofstream(root / "scenes/placed.json") << R"({"objects": [{"template": "templates/wide.json"}]})";
  std::string own;
  own.reserve(static_cast<std::size_t>(children) * 60);
  for (int i = 0; i < children; ++i) {
    if (i) own += ',';
    own += i % 10 ? R"({"name":"c"})" : R"({"name":"c","components":[{"type":"Crate","_weight":2}]})";
  }
  std::ofstream(root / "scenes/written.json") << R"({"objects": [{"name": "Root", "children": [)" << own << "]}]}";
  // Objects as full of components as an object may be (32), as many as make N components.
  std::string piles;
  piles.reserve(static_cast<std::size_t>(children) * 32);
  for (int i = 0; i < children; ++i) {
    if (i % 32 == 0)
      piles += (i ? "]}," : "") + std::string(R"({"name":"Pile","components":[)");
    else
      piles += ',';
    piles += R"({"type":"Crate","_weight":3})";
  }
  if (children > 0) piles += "]}";
  std::ofstream(root / "scenes/crowded.json") << R"({"objects": [)" << piles << "]}";
  std::ofstream(root / "build.json") << R"({"scenes": ["scenes/placed.json", "scenes/written.json"]})";
  return root;
}

const ComponentRegistry& Registry() {
  static ComponentRegistry registry;
  static const bool once = [] {
    registry.Register<Crate>("Crate");
    return true;
  }();
  (void)once;
  return registry;
}

// What loading a level costs the data layer: the scene read and checked, its recipe ready to
// build (building and taking down the objects is the scene's own work). "written" holds N
// children under one object, "crowded" N components on objects of 32 each.
void BM_LoadScene(benchmark::State& state, const char* scene) {
  const fs::path root = WideAssets(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DataLoader loader(root, Registry());
    std::vector<std::string> errors;
    std::optional<SceneRecipe> recipe = loader.LoadScene(scene, errors);
    if (!recipe) throw std::runtime_error(errors.empty() ? "no recipe" : errors.front());
    benchmark::DoNotOptimize(recipe->name);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Warmed up, so that the largest step is not also the one paying for fresh memory.
BENCHMARK_CAPTURE(BM_LoadScene, WithChildren, "scenes/written.json")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(bench::Sized(1000000, 20000))
    ->MinWarmUpTime(bench::Sized(1.0, 0.0))
    ->MinTime(bench::Sized(2.0, 0.001))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, FullObjects, "scenes/crowded.json")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(bench::Sized(1000000, 20000))
    ->MinWarmUpTime(bench::Sized(1.0, 0.0))
    ->MinTime(bench::Sized(2.0, 0.001))
    ->Unit(benchmark::kMillisecond);

// What --validate costs: the build list, both scenes and the template, with a fresh loader.
void BM_ValidateChildren(benchmark::State& state) {
  const fs::path root = WideAssets(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::vector<std::string> errors = ValidateData(root, {}, Registry());
    if (!errors.empty()) throw std::runtime_error(errors.front());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValidateChildren)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(bench::Sized(1000000, 20000))
    ->MinWarmUpTime(bench::Sized(1.0, 0.0))
    ->MinTime(bench::Sized(2.0, 0.001))
    ->Unit(benchmark::kMillisecond);

}  // namespace
