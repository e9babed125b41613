// Making the game's sounds, as the game does at start-up: all of them on one thread (the
// goal is well under 50 ms), then each on its own to show where the time goes.
#include <benchmark/benchmark.h>

#include <iterator>

#include "game/sound/Recipes.h"

namespace {

void BM_MakeAllSounds(benchmark::State& state) {
  std::size_t samples = 0;
  for (auto _ : state) {
    samples = 0;
    for (const game::SoundRecipe& recipe : game::kSounds) {
      const eng::SoundClip clip = recipe.Make();
      samples += clip.samples.size();
      benchmark::DoNotOptimize(clip.samples.data());
    }
  }
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond);

void BM_MakeSound(benchmark::State& state) {
  const game::SoundRecipe& recipe = game::kSounds[state.range(0)];
  state.SetLabel(recipe.name);
  for (auto _ : state) {
    const eng::SoundClip clip = recipe.Make();
    benchmark::DoNotOptimize(clip.samples.data());
  }
}
BENCHMARK(BM_MakeSound)->DenseRange(0, std::ssize(game::kSounds) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
