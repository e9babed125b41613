#include "engine/data/Registry.h"

namespace eng {
ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}
}  // namespace eng
