#include "engine/data/Registry.h"

#include "engine/data/MissingFieldNamer.h"

namespace eng {

// Any program that registers components has fields to name in its error log.
ComponentRegistry::ComponentRegistry() { InstallMissingFieldNamer(); }

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace eng
