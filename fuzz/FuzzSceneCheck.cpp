// Scene text through the loader's checks. Whatever the text, the check ends, never
// crashes, and a scene it refuses comes with at least one message saying why.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> messages;
  const auto recipe = Loader().LoadSceneText(text, "fuzz.json", messages);
  if (!recipe && messages.empty()) __builtin_trap();  // refused without a word
  for (const std::string& m : messages)
    if (m.empty()) __builtin_trap();
  return 0;
}
